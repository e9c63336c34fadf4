// Friends, blocking and reports of the local backend.
#include "server/Backend.h"

#include <boost/json.hpp>

namespace zavik::server {

namespace json = boost::json;

// Looks in one direction only: 3 blocking 8 does not mean that 8 blocks 3. Callers that care about
// both sides, such as FriendsRequest, ask twice.
bool Backend::IsBlocked(int64_t blocker, int64_t blocked) {
    auto s = _db.Prepare("SELECT 1 FROM blocks WHERE blocker = ?1 AND blocked = ?2");
    s.Bind(1, blocker).Bind(2, blocked);
    return s.Step();
}

// The relationship with that id when the caller is one of its two users.
std::optional<int64_t> Backend::RelationshipOf(int64_t userId, const std::string& relationshipId, int64_t* other,
                                               int* status, int64_t* actionUser) {
    // The three pointers may be null when the caller does not need the value. They are written
    // only once the relationship is found and belongs to the user, so on nullopt they keep what
    // they held.
    auto id = ParseId(relationshipId);
    if (!id) return std::nullopt;
    auto s = _db.Prepare("SELECT user_one, user_two, status, action_user FROM friendships WHERE id = ?1");
    s.Bind(1, *id);
    if (!s.Step()) return std::nullopt;
    int64_t one = s.Int(0), two = s.Int(1);
    // Someone else's relationship looks just like a missing one, so the handlers answer 404 to
    // both and do not reveal which ids exist.
    if (one != userId && two != userId) return std::nullopt;
    // For a row with users 3 and 8, user 8 gets 3 and user 3 gets 8.
    if (other) *other = one == userId ? two : one;
    if (status) *status = static_cast<int>(s.Int(2));
    if (actionUser) *actionUser = s.Int(3);
    return id;
}

// Lists the caller's relationships whatever their status, so pending requests and blocked ones are
// included. The CASE picks the user on the far side of the row, and users with a nonzero
// delete_status are left out. It reads through c.db, the connection that comes with the call.
ServerResponse Backend::FriendsList(Call& c) {
    json::array data;
    auto s = c.db.Prepare(
        "SELECT f.id, f.status, f.action_user, u.id, u.username, u.rating, u.avatar_thumb, u.league, u.division, "
        "u.avatar_frame_id, u.messages_allowed FROM friendships f JOIN users u "
        "ON u.id = CASE WHEN f.user_one = ?1 THEN f.user_two ELSE f.user_one END "
        "WHERE (f.user_one = ?1 OR f.user_two = ?1) AND u.delete_status = 0 ORDER BY f.id");
    s.Bind(1, c.userId);
    while (s.Step()) {
        // action_user_id lets the client tell a request it sent from one it received. Messaging
        // needs both an accepted friendship (status 1) and the friend's own consent. The two
        // counters and the online status are fixed values here.
        data.push_back(json::object{{"status", s.Int(1)},
                                    {"relationship_id", std::to_string(s.Int(0))},
                                    {"action_user_id", std::to_string(s.Int(2))},
                                    {"is_messaging_allowed", s.Int(10) != 0 && s.Int(1) == 1},
                                    {"gift_counter", 0},
                                    {"message_counter", 0},
                                    {"friend_id", std::to_string(s.Int(3))},
                                    {"friend_username", s.Text(4)},
                                    {"friend_rating", s.Int(5)},
                                    {"friend_avatar", s.Text(6)},
                                    {"friend_league", s.Int(7)},
                                    {"friend_division", s.Int(8)},
                                    {"online_status", "offline"},
                                    {"avatar_frame_id", s.Text(9)}});
    }
    return Json(json::object{{"data", std::move(data)}});
}

// Stores a pending relationship, status 0, with the sender as action_user; FriendsAccept relies on
// that to know who may accept. A block in either direction stops the request, as does a receiver
// who takes no friend requests.
ServerResponse Backend::FriendsRequest(Call& c) {
    auto other = ParseId(c.body.Text("second_user_id").value_or(""));
    if (!other) return Bad("second_user_id must be a user id");
    if (*other == c.userId) return Error(422, 0, "cannot befriend yourself");
    if (!UserExists(_db, *other)) return Error(404, 0, "user not found");
    if (IsBlocked(*other, c.userId) || IsBlocked(c.userId, *other)) return Error(403, 0, "blocked");
    auto allowed = _db.Prepare("SELECT friends_allowed FROM users WHERE id = ?1");
    allowed.Bind(1, *other);
    if (!allowed.Step() || allowed.Int(0) == 0) return Error(403, 0, "friend requests not allowed");
    // A pair is stored once, with the smaller id first: 9 asking 4 and 4 asking 9 both look for
    // the row (4, 9). Every lookup by pair must sort the same way or it would miss the row.
    int64_t one = std::min(c.userId, *other), two = std::max(c.userId, *other);
    auto exists = _db.Prepare("SELECT 1 FROM friendships WHERE user_one = ?1 AND user_two = ?2");
    exists.Bind(1, one).Bind(2, two);
    // A row of any status counts. If the other user has already sent a request, the answer is 409
    // and the caller has to accept that one instead.
    if (exists.Step()) return Error(409, 0, "relationship exists");
    _db.Prepare("INSERT INTO friendships (user_one, user_two, status, action_user) VALUES (?1, ?2, 0, ?3)")
        .Bind(1, one)
        .Bind(2, two)
        .Bind(3, c.userId)
        .Run();
    const int64_t relationshipId = _db.LastInsertId();
    Tell({.kind = UserActivity::Kind::FriendRequest,
          .actor = c.userId,
          .target = *other,
          .relationshipId = relationshipId});
    return Json(json::object{{"status", "ok"}, {"relationship_id", std::to_string(relationshipId)}});
}

// Turns a pending request into a friendship, status 1, and tells the one who sent it.
ServerResponse Backend::FriendsAccept(Call& c) {
    int status = 0;
    int64_t action = 0, other = 0;
    auto id = RelationshipOf(c.userId, c.body.Text("relationship_id").value_or(""), &other, &status, &action);
    if (!id) return Error(404, 0, "relationship not found");
    // The sender is the action_user of a pending row and cannot accept the request in the
    // receiver's place: if 9 asked 4, only 4 gets past this line. An accepted or blocked row is
    // refused by its status.
    if (status != 0 || action == c.userId) return Error(422, 0, "no request to accept");
    _db.Prepare("UPDATE friendships SET status = 1, action_user = ?1 WHERE id = ?2")
        .Bind(1, c.userId)
        .Bind(2, *id)
        .Run();
    Tell(
        {.kind = UserActivity::Kind::FriendRequestAccepted, .actor = c.userId, .target = other, .relationshipId = *id});
    return Json(json::object{{"status", "ok"}});
}

// Removes the row for either of its users, so the same call declines a request, withdraws one's
// own and ends an accepted friendship. With the row gone, a new request can be made.
ServerResponse Backend::FriendsDecline(Call& c) {
    int status = 0;
    auto id = RelationshipOf(c.userId, c.body.Text("relationship_id").value_or(""), nullptr, &status, nullptr);
    if (!id) return Error(404, 0, "relationship not found");
    // Status 2 marks a block, and that row must not vanish through a decline.
    if (status > 1) return Error(422, 0, "relationship is blocked");
    _db.Prepare("DELETE FROM friendships WHERE id = ?1").Bind(1, *id).Run();
    return Json(json::object{{"status", "ok"}});
}

// A block is recorded twice: status 2 on the friendship, which FriendsList shows, and a row in
// blocks, which IsBlocked reads. Writing only the first would leave invitations open. The earlier
// status does not matter.
ServerResponse Backend::FriendsBlock(Call& c) {
    int64_t other = 0;
    auto id = RelationshipOf(c.userId, c.body.Text("relationship_id").value_or(""), &other, nullptr, nullptr);
    if (!id) return Error(404, 0, "relationship not found");
    _db.Prepare("UPDATE friendships SET status = 2, action_user = ?1 WHERE id = ?2")
        .Bind(1, c.userId)
        .Bind(2, *id)
        .Run();
    _db.Prepare("INSERT OR IGNORE INTO blocks (blocker, blocked) VALUES (?1, ?2)")
        .Bind(1, c.userId)
        .Bind(2, other)
        .Run();
    Tell({.kind = UserActivity::Kind::RelationshipChanged, .actor = c.userId, .target = other, .relationshipId = *id});
    return Json(json::object{{"status", "ok"}});
}

// Deletes no message row; it stamps the relationship with the current time. The event names no
// target, only the caller and the relationship.
ServerResponse Backend::FriendsDeleteMsgs(Call& c) {
    auto id = RelationshipOf(c.userId, c.body.Text("relationship_id").value_or(""), nullptr, nullptr, nullptr);
    if (!id) return Error(404, 0, "relationship not found");
    _db.Prepare("UPDATE friendships SET messages_deleted_at = ?1 WHERE id = ?2").Bind(1, Now()).Bind(2, *id).Run();
    Tell({.kind = UserActivity::Kind::MessagesHidden, .actor = c.userId, .relationshipId = *id});
    return Json(json::object{{"status", "ok"}});
}

// Blocks a user with or without a friendship between the two, and files a report as well when
// asked. The user is named directly or through a gift, and a gift id takes precedence if both are
// sent.
ServerResponse Backend::BlockUser(Call& c, bool report) {
    std::optional<int64_t> other;
    if (c.body.Has("user_gift_id")) {
        // Blocks the sender of a gift on the caller's own profile.
        auto giftId = ParseId(c.body.Text("user_gift_id").value_or(""));
        if (!giftId) return Bad("user_gift_id must be an id");
        auto s = _db.Prepare("SELECT sender_id, user_id FROM profile_gifts WHERE id = ?1");
        s.Bind(1, *giftId);
        if (!s.Step()) return Error(404, 0, "gift not found");
        // Only the owner of the profile may use the gift to reach its sender; column 1 is the
        // owner and column 0 the sender.
        if (s.Int(1) != c.userId) return Error(403, 0, "not your gift");
        other = s.Int(0);
    } else {
        other = ParseId(c.body.Text("user_id").value_or(""));
        if (!other) return Bad("user_id or user_gift_id is required");
    }
    if (*other == c.userId) return Error(422, 0, "cannot block yourself");
    if (!UserExists(_db, *other, true)) return Error(404, 0, "user not found");
    std::string platform;
    // Checked before the first write, so a report without a platform does not leave a block
    // behind.
    if (report) {
        auto p = RequiredText(c.body, "reporter_platform", 32);
        if (!p) return Bad("reporter_platform is required");
        platform = *p;
    }
    _db.Prepare("INSERT OR IGNORE INTO blocks (blocker, blocked) VALUES (?1, ?2)")
        .Bind(1, c.userId)
        .Bind(2, *other)
        .Run();
    // No relationship id is known here, so the row is found by its sorted pair. Between strangers
    // the update matches nothing, and no friendship row is created.
    int64_t one = std::min(c.userId, *other), two = std::max(c.userId, *other);
    _db.Prepare("UPDATE friendships SET status = 2, action_user = ?1 WHERE user_one = ?2 AND user_two = ?3")
        .Bind(1, c.userId)
        .Bind(2, one)
        .Bind(3, two)
        .Run();
    // Reports are plain inserts: blocking again adds no second block, but reporting again adds
    // another report.
    if (report)
        _db.Prepare(
               "INSERT INTO reports (reporter, abuser, kind, platform, created_at) VALUES (?1, ?2, 'user', ?3, ?4)")
            .Bind(1, c.userId)
            .Bind(2, *other)
            .Bind(3, platform)
            .Bind(4, Now())
            .Run();
    return Json(json::object{{"status", "ok"}});
}

// Files a report of kind 'avatar' and, unlike BlockUser, blocks nobody.
ServerResponse Backend::ReportAvatar(Call& c) {
    auto reporter = ParseId(c.body.Text("reporter_id").value_or(""));
    auto abuser = ParseId(c.body.Text("abuser_id").value_or(""));
    auto platform = RequiredText(c.body, "reporter_platform", 32);
    if (!reporter || !abuser || !platform) return Bad("reporter_id, abuser_id and reporter_platform are required");
    // The body must name the caller as reporter; the row is then written with the caller's id from
    // the call itself.
    if (*reporter != c.userId) return Error(403, 0, "reports are made in one's own name");
    if (*abuser == c.userId || !UserExists(_db, *abuser, true)) return Error(404, 0, "user not found");
    _db.Prepare("INSERT INTO reports (reporter, abuser, kind, platform, created_at) VALUES (?1, ?2, 'avatar', ?3, ?4)")
        .Bind(1, c.userId)
        .Bind(2, *abuser)
        .Bind(3, *platform)
        .Bind(4, Now())
        .Run();
    return Json(json::object{{"status", "ok"}});
}

}  // namespace zavik::server
