/*
 * Serves the lobby, its counters, the room list and private chats as socket topics, and turns
 * changes in the backend into frames for the sockets that follow them. The constructor registers
 * the handlers; a join is first accepted or refused, then followed by a push of the current state.
 * Later changes come in through OnActivity, RoomsChanged, GameJoined and GameLeft. Who is online
 * is counted from the lobby's subscribers, while rooms, friendships and messages are read from the
 * database when needed. Methods that take a Database run on a connection their caller already has.
 */
#include "server/channels/ChannelHub.h"

#include "menu/records/CountryCentres.h"
#include "server/Backend.h"
#include "server/Database.h"
#include "server/JsonFields.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <set>
#include <string_view>

namespace zavik::server::channels {

namespace json = boost::json;

namespace {

constexpr int kGameDonePhase = 6;  // rooms at or past it are no current games
constexpr int kSearchPhase = 0;    // a room still gathering players

// The whole text has to be one positive number: "12" gives 12, while "", "12a", "0", "-3" and a
// number beyond 64 bits give nullopt. from_chars stops at the first character it cannot use, so
// the end pointer is compared as well.
std::optional<int64_t> ParseId(std::string_view text) {
    int64_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// A friendship row with the message settings of both users worked in. Status 1 means accepted, and
// messagingAllowed can be true in that status only.
struct Friendship {
    int64_t id = 0, one = 0, two = 0, actionUser = 0;
    int status = 0;
    bool messagingAllowed = false;
};

std::optional<Friendship> LoadFriendship(Database& db, int64_t relationshipId) {
    // The inner joins need both user rows, so a friendship with a missing user counts as not
    // found.
    auto s = db.Prepare(
        "SELECT f.user_one, f.user_two, f.status, f.action_user, a.messages_allowed, b.messages_allowed "
        "FROM friendships f JOIN users a ON a.id = f.user_one JOIN users b ON b.id = f.user_two WHERE f.id = ?1");
    s.Bind(1, relationshipId);
    if (!s.Step()) return std::nullopt;
    Friendship f;
    f.id = relationshipId;
    f.one = s.Int(0);
    f.two = s.Int(1);
    f.status = static_cast<int>(s.Int(2));
    f.actionUser = s.Int(3);
    // Both sides must accept messages for the conversation to be open.
    f.messagingAllowed = f.status == 1 && s.Int(4) != 0 && s.Int(5) != 0;
    return f;
}

std::optional<int64_t> FriendshipBetween(Database& db, int64_t a, int64_t b) {
    auto s = db.Prepare("SELECT id FROM friendships WHERE user_one = ?1 AND user_two = ?2");
    // The smaller id is bound as user_one, so the order of the arguments does not matter: (9, 4)
    // and (4, 9) both look for 4 and 9. This relies on the rows being stored in that order.
    s.Bind(1, std::min(a, b)).Bind(2, std::max(a, b));
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

// The relationship as a chat frame carries it: both users' ids and counters by side.
json::object RelationshipJson(const Friendship& f) {
    return json::object{{"id", std::to_string(f.id)},
                        {"status", f.status},
                        {"action_user_id", std::to_string(f.actionUser)},
                        {"is_messaging_allowed", f.messagingAllowed},
                        {"user_one_id", std::to_string(f.one)},
                        {"user_two_id", std::to_string(f.two)},
                        {"user_one_gift_counter", 0},
                        {"user_two_gift_counter", 0},
                        {"user_one_message_counter", 0},
                        {"user_two_message_counter", 0}};
}

json::object MessageJson(int64_t speaker, const std::string& text, int64_t insertedAt) {
    return json::object{{"speaker", std::to_string(speaker)}, {"message", text}, {"inserted_at", DateText(insertedAt)}};
}

}  // namespace

ChannelHub::ChannelHub(Backend& backend, ws::ChannelRegistry& channels) : _backend(backend), _channels(channels) {
    // IF NOT EXISTS keeps the stored messages when the server starts again on the same file. The
    // index holds relationship_id and then id, which is what the history query filters and sorts
    // by.
    _backend.WithDatabase([](Database& db) {
        db.Exec(R"SQL(
CREATE TABLE IF NOT EXISTS chat_messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT, relationship_id INTEGER NOT NULL, speaker INTEGER NOT NULL,
  message TEXT NOT NULL, inserted_at INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS chat_messages_by_relationship ON chat_messages (relationship_id, id);
)SQL");
        return 0;
    });

    // The handlers capture a plain pointer to this hub, so the hub has to outlive any call the
    // registry makes to them.
    ws::ChannelHandlers lobby;
    lobby.leaveEvent = "lobby:leave";
    lobby.onJoin = [this](const ws::SocketPeer& peer, const std::string&, const json::object&) {
        return OnLobbyJoin(peer);
    };
    lobby.afterJoin = [this](const ws::SocketPeer& peer, const std::string&) { AfterLobbyJoin(peer); };
    lobby.onEvent = [this](const ws::SocketPeer& peer, const std::string&, const std::string& event,
                           const json::object&) { return OnLobbyEvent(peer, event); };
    lobby.onLeave = [this](const ws::SocketPeer& peer, const std::string&) { OnLobbyLeave(peer); };
    _channels.Register(kLobbyTopic, std::move(lobby));

    // This topic and the rooms topic below accept each join and set no onEvent; they serve to push
    // state to their subscribers.
    ws::ChannelHandlers state;
    state.leaveEvent = "lobby_state:leave";
    state.onJoin = [](const ws::SocketPeer&, const std::string&, const json::object&) {
        return ws::ChannelReply::Ok();
    };
    state.afterJoin = [this](const ws::SocketPeer& peer, const std::string&) { AfterStateJoin(peer); };
    _channels.Register(kLobbyStateTopic, std::move(state));

    ws::ChannelHandlers rooms;
    rooms.leaveEvent = "rooms:leave";
    rooms.onJoin = [](const ws::SocketPeer&, const std::string&, const json::object&) {
        return ws::ChannelReply::Ok();
    };
    rooms.afterJoin = [this](const ws::SocketPeer& peer, const std::string&) { AfterRoomsJoin(peer); };
    _channels.Register(kRoomsTopic, std::move(rooms));

    ws::ChannelHandlers chat;
    chat.leaveEvent = "chat:leave";
    chat.onJoin = [this](const ws::SocketPeer& peer, const std::string& topic, const json::object&) {
        return OnChatJoin(peer, topic);
    };
    chat.afterJoin = [this](const ws::SocketPeer& peer, const std::string& topic) { AfterChatJoin(peer, topic); };
    chat.onEvent = [this](const ws::SocketPeer& peer, const std::string& topic, const std::string& event,
                          const json::object& payload) { return OnChatEvent(peer, topic, event, payload); };
    // One registration serves the private chats together; the star takes the place of the
    // relationship id, which the handlers cut out of the topic they are given.
    _channels.Register(std::string(kChatPrefix) + "*", std::move(chat));
}

// --- lobby -----------------------------------------------------------------------------------

std::size_t ChannelHub::LobbySocketsOf(int64_t userId, ws::SocketId except) const {
    // Leaves out `except`, the socket that is just joining or leaving, so the answer does not
    // depend on whether the registry lists it at that moment.
    std::size_t n = 0;
    for (const ws::SocketPeer& p : _channels.Subscribers(kLobbyTopic))
        if (p.userId == userId && p.socket != except) ++n;
    return n;
}

std::size_t ChannelHub::LobbyUsers() const {
    // The set counts people and not sockets: two sockets of one user and one of another make 2.
    std::set<int64_t> users;
    for (const ws::SocketPeer& p : _channels.Subscribers(kLobbyTopic)) users.insert(p.userId);
    return users.size();
}

json::object ChannelHub::LobbyState(Database& db, std::optional<int64_t> arrivedUser) {
    json::object o;
    o["users_count"] = static_cast<int64_t>(LobbyUsers());
    // The phases 6 and 0 written into these queries are the values of kGameDonePhase and
    // kSearchPhase, and RoomsList holds the same two queries. A change to a constant or a query
    // has to be made in each place, or the counters disagree.
    o["game_mode_1_count"] =
        db.QueryInt("SELECT COUNT(*) FROM rooms WHERE gamemode = 1 AND game_phase < 6").value_or(0);
    // A room is open while it is still gathering players and has a free place: with room_size 4,
    // three players leave it open and a fourth fills it.
    o["game_mode_1_open_rooms_count"] =
        db.QueryInt(
              "SELECT COUNT(*) FROM rooms r WHERE r.gamemode = 1 AND r.game_phase = 0 AND "
              "(SELECT COUNT(*) FROM room_players p WHERE p.room_id = r.id) < r.room_size")
            .value_or(0);
    // The position sent is the centre of the user's country. A missing user or a country without a
    // known centre leaves the key out, and the counters still go out.
    if (arrivedUser) {
        auto s = db.Prepare("SELECT country FROM users WHERE id = ?1");
        s.Bind(1, *arrivedUser);
        if (s.Step())
            if (auto centre = FindCountryCentre(s.Text(0)))
                o["geodata"] = json::object{{"latitude", centre->first}, {"longitude", centre->second}};
    }
    return o;
}

json::object ChannelHub::RoomsList(Database& db) {
    json::array open;
    // The list stops at the 100 newest rooms, but the count further down has no such limit: with
    // 130 open rooms, 100 are listed and the counter says 130.
    auto s = db.Prepare(
        "SELECT r.id FROM rooms r WHERE r.gamemode = 1 AND r.game_phase = ?1 AND "
        "(SELECT COUNT(*) FROM room_players p WHERE p.room_id = r.id) < r.room_size ORDER BY r.id DESC LIMIT 100");
    s.Bind(1, kSearchPhase);
    while (s.Step()) open.push_back(Backend::RoomJson(db, s.Int(0)));
    json::object o;
    o["game_mode_1_open_rooms"] = std::move(open);
    o["game_mode_1_count"] =
        db.QueryInt("SELECT COUNT(*) FROM rooms WHERE gamemode = 1 AND game_phase < 6").value_or(0);
    o["game_mode_1_open_rooms_count"] =
        db.QueryInt(
              "SELECT COUNT(*) FROM rooms r WHERE r.gamemode = 1 AND r.game_phase = 0 AND "
              "(SELECT COUNT(*) FROM room_players p WHERE p.room_id = r.id) < r.room_size")
            .value_or(0);
    return o;
}

json::object ChannelHub::CurrentGames(Database& db, int64_t userId) {
    json::array games;
    // A room_players row makes a game the user's own. It stays in the list through each phase
    // below kGameDonePhase, the search phase included.
    auto s = db.Prepare(
        "SELECT r.id FROM rooms r JOIN room_players p ON p.room_id = r.id WHERE p.user_id = ?1 AND r.game_phase < ?2 "
        "ORDER BY r.id");
    s.Bind(1, userId).Bind(2, kGameDonePhase);
    while (s.Step()) games.push_back(Backend::RoomJson(db, s.Int(0)));
    return json::object{{"games", std::move(games)}};
}

ws::ChannelReply ChannelHub::OnLobbyJoin(const ws::SocketPeer&) {
    return ws::ChannelReply::Ok();
}

void ChannelHub::AfterLobbyJoin(const ws::SocketPeer& peer) {
    // The user's first lobby socket brings one more user online for everyone else.
    const bool arrived = LobbySocketsOf(peer.userId, peer.socket) == 0;
    _backend.WithDatabase([&](Database& db) {
        if (arrived) {
            const json::object diff{{"joins", json::object{{"users", json::object{{"count", 1}}}}},
                                    {"leaves", json::object{{"users", json::object{{"count", 0}}}}}};
            // presence_diff carries a change and not a total, so the joining socket is left out;
            // it gets the total from the lobby:state push below.
            for (const ws::SocketPeer& p : _channels.Subscribers(kLobbyTopic))
                if (p.socket != peer.socket) _channels.Push(p.socket, kLobbyTopic, "presence_diff", diff);
            // Subscribers of the state topic also get the geodata of the arrival. The push below
            // has none and is sent on each join, not only on the user's first.
            _channels.Broadcast(kLobbyStateTopic, "lobby:state", LobbyState(db, peer.userId));
        }
        _channels.Push(peer.socket, kLobbyTopic, "lobby:state", LobbyState(db, std::nullopt));
        return 0;
    });
}

// A known event is answered by a push under the same event name, to the asking socket alone, and
// nullopt is returned in place of a reply. Only an unknown event returns one.
std::optional<ws::ChannelReply> ChannelHub::OnLobbyEvent(const ws::SocketPeer& peer, const std::string& event) {
    if (event == "games:list") {
        json::object games = _backend.WithDatabase([&](Database& db) { return CurrentGames(db, peer.userId); });
        _channels.Push(peer.socket, kLobbyTopic, "games:list", games);
        return std::nullopt;
    }
    if (event == "lobby:state") {
        json::object state = _backend.WithDatabase([&](Database& db) { return LobbyState(db, std::nullopt); });
        _channels.Push(peer.socket, kLobbyTopic, "lobby:state", state);
        return std::nullopt;
    }
    return ws::ChannelReply::Reason("unknown event");
}

void ChannelHub::OnLobbyLeave(const ws::SocketPeer& peer) {
    // The user stays online while another of their lobby sockets is open, so closing one of two
    // announces nothing.
    if (LobbySocketsOf(peer.userId, peer.socket) > 0) return;
    const json::object diff{{"joins", json::object{{"users", json::object{{"count", 0}}}}},
                            {"leaves", json::object{{"users", json::object{{"count", 1}}}}}};
    _channels.Broadcast(kLobbyTopic, "presence_diff", diff);
    json::object state = _backend.WithDatabase([&](Database& db) { return LobbyState(db, std::nullopt); });
    _channels.Broadcast(kLobbyStateTopic, "lobby:state", state);
}

void ChannelHub::AfterStateJoin(const ws::SocketPeer& peer) {
    json::object state = _backend.WithDatabase([&](Database& db) { return LobbyState(db, std::nullopt); });
    _channels.Push(peer.socket, kLobbyStateTopic, "lobby:state", state);
}

void ChannelHub::AfterRoomsJoin(const ws::SocketPeer& peer) {
    json::object list = _backend.WithDatabase([&](Database& db) { return RoomsList(db); });
    _channels.Push(peer.socket, kRoomsTopic, "rooms:list", list);
}

// The lobby state is built once and sent to both topics, so their subscribers see the same
// figures. Each call rebuilds the room list too, with one RoomJson for each listed room.
void ChannelHub::BroadcastCounters(Database& db, std::optional<int64_t> arrivedUser) {
    _channels.Broadcast(kRoomsTopic, "rooms:list", RoomsList(db));
    json::object state = LobbyState(db, arrivedUser);
    _channels.Broadcast(kLobbyStateTopic, "lobby:state", state);
    _channels.Broadcast(kLobbyTopic, "lobby:state", state);
}

// For callers that hold no connection; OnActivity has one and calls BroadcastCounters directly.
void ChannelHub::RoomsChanged() {
    _backend.WithDatabase([&](Database& db) {
        BroadcastCounters(db, std::nullopt);
        return 0;
    });
}

// Tells only this user's lobby sockets and leaves the shared counters as they are; those are
// refreshed by RoomsChanged. The push happens after WithDatabase has returned.
void ChannelHub::GameJoined(int64_t userId, int64_t roomId) {
    json::object game = _backend.WithDatabase([&](Database& db) { return Backend::RoomJson(db, roomId); });
    PushToUser(userId, kLobbyTopic, "games:join", json::object{{"game", std::move(game)}});
}

void ChannelHub::GameLeft(int64_t userId, int64_t roomId) {
    json::object game = _backend.WithDatabase([&](Database& db) { return Backend::RoomJson(db, roomId); });
    PushToUser(userId, kLobbyTopic, "games:leave", json::object{{"game", std::move(game)}});
}

// --- notifications ---------------------------------------------------------------------------

void ChannelHub::PushToUser(int64_t userId, const std::string& topic, const std::string& event,
                            const json::object& payload, ws::SocketId except) {
    // A user may have several sockets on one topic, and each gets the frame except the one passed
    // as `except`. With none open nothing is sent, and nothing is kept for later.
    for (const ws::SocketPeer& p : _channels.Subscribers(topic))
        if (p.userId == userId && p.socket != except) _channels.Push(p.socket, topic, event, payload);
}

// Builds the part that the notifications share; the caller adds the keys of its own kind before
// Notify sends it. When the sender is hidden or has no user row, the sender keys are absent, not
// empty.
json::object ChannelHub::Notification(Database& db, const std::string& type, int64_t sender, bool hideSender) {
    json::object n;
    n["type"] = type;
    // One ref per notification: the client shows each ref once.
    n["ref"] = _nextRef.fetch_add(1);
    n["created_at"] = DateText(_backend.Now());
    if (!hideSender) {
        auto s = db.Prepare("SELECT username, avatar_thumb, league FROM users WHERE id = ?1");
        s.Bind(1, sender);
        if (s.Step()) {
            n["sender_id"] = std::to_string(sender);
            n["sender_username"] = s.Text(0);
            n["sender_avatar"] = s.Text(1);
            n["sender_league"] = s.Int(2);
        }
    }
    return n;
}

// Notifications travel on the lobby topic, so a user who is subscribed only to a chat does not get
// them.
void ChannelHub::Notify(int64_t userId, const std::string& event, json::object data) {
    PushToUser(userId, kLobbyTopic, event, json::object{{"notification_data", std::move(data)}});
}

void ChannelHub::PushRelationship(Database& db, int64_t relationshipId, const char* type) {
    // The friendship is read again here, so a change has to be written before this is called for
    // the frame to show it. If the row is gone, nothing is sent.
    std::optional<Friendship> f = LoadFriendship(db, relationshipId);
    if (!f) return;
    _channels.Broadcast(kChatPrefix + std::to_string(relationshipId), "chat:message",
                        json::object{{"type", type}, {"relationship", RelationshipJson(*f)}});
}

// Works on the connection passed in and does not enter WithDatabase itself. In the cases that
// notify, a.actor becomes the sender and a.target is the user who is told; the chat cases
// broadcast to whoever has the conversation open.
void ChannelHub::OnActivity(Database& db, const UserActivity& a) {
    using Kind = UserActivity::Kind;
    switch (a.kind) {
        case Kind::Invite: {
            json::object n = Notification(db, "invite", a.actor, false);
            n["game_id"] = std::to_string(a.roomId);
            n["passcode"] = a.passcode;
            Notify(a.target, "notification:invite", std::move(n));
            break;
        }
        case Kind::FriendRequest: {
            json::object n = Notification(db, "friend_request", a.actor, false);
            n["relationship_id"] = std::to_string(a.relationshipId);
            Notify(a.target, "notification:friend_request", std::move(n));
            break;
        }
        case Kind::FriendRequestAccepted: {
            json::object n = Notification(db, "friend_request_accepted", a.actor, false);
            n["relationship_id"] = std::to_string(a.relationshipId);
            Notify(a.target, "notification:friend_request_accepted", std::move(n));
            // The notification reaches only the user in a.target, while this frame updates the
            // chat for both sides if they have it open.
            PushRelationship(db, a.relationshipId, "relationship");
            break;
        }
        case Kind::ProfileGift: {
            // An anonymous gift names no sender to its recipient.
            json::object n = Notification(db, "profile_gift", a.actor, a.anon);
            n["gift_codename"] = a.giftCodename;
            n["count"] = a.count;
            n["anon"] = a.anon ? 1 : 0;
            n["private"] = a.isPrivate ? 1 : 0;
            Notify(a.target, "notification:profile_gift", std::move(n));
            break;
        }
        case Kind::CurrencyGift: {
            // The activity names the gift by id, so its codename is looked up. A missing gift or
            // friendship drops only its own key, and the notification is still sent.
            auto s = db.Prepare("SELECT codename FROM chat_gifts WHERE id = ?1");
            s.Bind(1, a.giftId);
            json::object n = Notification(db, "currency_gift", a.actor, false);
            if (s.Step()) n["gift_codename"] = s.Text(0);
            if (auto rel = FriendshipBetween(db, a.actor, a.target)) n["relationship_id"] = std::to_string(*rel);
            Notify(a.target, "notification:currency_gift", std::move(n));
            break;
        }
        case Kind::RelationshipChanged: PushRelationship(db, a.relationshipId, "relationship"); break;
        case Kind::MessagesHidden:
            // Marks only the messages stored so far. Later ones take the column's default of 0 and
            // appear in the history again, and the hidden rows stay in the table.
            db.Prepare("UPDATE chat_messages SET hidden = 1 WHERE relationship_id = ?1")
                .Bind(1, a.relationshipId)
                .Run();
            PushRelationship(db, a.relationshipId, "messsages_hidden");
            break;
        case Kind::GiftObtained: {
            // Sender and recipient are taken from the gift's row and not from the activity.
            // Without that row, or without a friendship between the two, there is no chat to
            // address and nothing is sent.
            auto s = db.Prepare("SELECT codename, sender_id, recipient_id FROM chat_gifts WHERE id = ?1");
            s.Bind(1, a.giftId);
            if (!s.Step()) break;
            const int64_t sender = s.Int(1), recipient = s.Int(2);
            json::object gift{{"id", std::to_string(a.giftId)},
                              {"codename", s.Text(0)},
                              {"obtained", true},
                              {"recipient_id", std::to_string(recipient)},
                              {"sender_id", std::to_string(sender)}};
            if (auto rel = FriendshipBetween(db, sender, recipient))
                _channels.Broadcast(kChatPrefix + std::to_string(*rel), "chat:message",
                                    json::object{{"type", "gift_obtained"}, {"gift", std::move(gift)}});
            break;
        }
        case Kind::RoomsChanged:
            BroadcastCounters(db, std::nullopt);
            // An id of 0 stands for no user or no room. Only when both are set is the actor also
            // told of the game, after the counters have gone out to everyone.
            if (a.actor != 0 && a.roomId != 0)
                PushToUser(a.actor, kLobbyTopic, "games:join", json::object{{"game", Backend::RoomJson(db, a.roomId)}});
            break;
    }
}

// --- private chat ----------------------------------------------------------------------------

ws::ChannelReply ChannelHub::OnChatJoin(const ws::SocketPeer& peer, const std::string& topic) {
    // The topic has to begin with the prefix, since substr throws when it starts past the end.
    // What follows must be one whole positive number, or the join is refused.
    std::optional<int64_t> id = ParseId(std::string_view(topic).substr(std::string_view(kChatPrefix).size()));
    if (!id) return ws::ChannelReply::Reason("forbidden");
    // A chat that does not exist and a chat between two other users get the same answer, so a
    // refusal does not tell which ids are in use.
    std::optional<Friendship> f = _backend.WithDatabase([&](Database& db) { return LoadFriendship(db, *id); });
    // Only the two users of a pending or accepted friendship may open its chat.
    if (!f || (f->one != peer.userId && f->two != peer.userId) || f->status > 1)
        return ws::ChannelReply::Reason("forbidden");
    return ws::ChannelReply::Ok();
}

void ChannelHub::AfterChatJoin(const ws::SocketPeer& peer, const std::string& topic) {
    // OnChatJoin refuses a topic without a valid id, so the 0 is only a fallback. ParseId never
    // yields 0 itself.
    const int64_t id = ParseId(std::string_view(topic).substr(std::string_view(kChatPrefix).size())).value_or(0);
    json::array messages = _backend.WithDatabase([&](Database& db) {
        json::array latest;
        // Descending order with a limit picks the newest messages, and the reversal below puts
        // them in reading order: with a limit of 2 and messages 1, 2 and 3, the query gives 3, 2
        // and the client gets 2, 3.
        auto s = db.Prepare(
            "SELECT speaker, message, inserted_at FROM chat_messages WHERE relationship_id = ?1 AND hidden = 0 "
            "ORDER BY id DESC LIMIT ?2");
        s.Bind(1, id).Bind(2, kHistorySize);
        while (s.Step()) latest.push_back(MessageJson(s.Int(0), s.Text(1), s.Int(2)));
        std::reverse(latest.begin(), latest.end());
        return latest;
    });
    _channels.Push(peer.socket, topic, "chat:message",
                   json::object{{"type", "messages"}, {"messages", std::move(messages)}});
}

std::optional<ws::ChannelReply> ChannelHub::OnChatEvent(const ws::SocketPeer& peer, const std::string& topic,
                                                        const std::string& event, const json::object& payload) {
    if (event != "chat:message") return ws::ChannelReply::Reason("unknown event");
    const json::value* text = payload.if_contains("message");
    // size() counts bytes and not characters, so text whose characters take three bytes each
    // reaches kMaxMessageBytes with a third as many characters as ASCII. The checks run in this
    // order because as_string needs a value that is a string.
    if (!text || !text->is_string() || text->as_string().empty() || text->as_string().size() > kMaxMessageBytes)
        return ws::ChannelReply::Error(json::object{{"type", "error"}, {"error", "message must be a text"}});
    const std::string line(text->as_string());
    const int64_t id = ParseId(std::string_view(topic).substr(std::string_view(kChatPrefix).size())).value_or(0);

    // The friendship is read again: it may have been blocked since the join.
    std::optional<json::object> stored = _backend.WithDatabase([&](Database& db) -> std::optional<json::object> {
        std::optional<Friendship> f = LoadFriendship(db, id);
        // The users of a pending friendship may join its chat but not write in it:
        // messagingAllowed needs status 1 and both users' consent.
        if (!f || (f->one != peer.userId && f->two != peer.userId) || !f->messagingAllowed) return std::nullopt;
        const int64_t now = _backend.Now();
        db.Prepare("INSERT INTO chat_messages (relationship_id, speaker, message, inserted_at) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, id)
            .Bind(2, peer.userId)
            .Bind(3, line)
            .Bind(4, now)
            .Run();
        const int64_t other = f->one == peer.userId ? f->two : f->one;
        // The other user gets this on the lobby whether or not they have the chat open, so a
        // client with both topics receives the text twice, once as a notification and once as a
        // chat frame.
        json::object n = Notification(db, "new_message", peer.userId, false);
        n["relationship_id"] = std::to_string(id);
        n["message"] = line;
        Notify(other, "notification:new_message", std::move(n));
        // The frame takes the same time as the stored row, so the live message and its later copy
        // in the history agree.
        return MessageJson(peer.userId, line, now);
    });
    if (!stored) return ws::ChannelReply::Error(json::object{{"type", "error"}, {"error", "messaging not allowed"}});
    // Reached only once the message is stored, so a refused one is never shown. The topic's
    // subscribers include the writer's own sockets, which get the message this way and not as a
    // reply.
    _channels.Broadcast(topic, "chat:message", json::object{{"type", "message"}, {"message", std::move(*stored)}});
    return std::nullopt;
}

}  // namespace zavik::server::channels
