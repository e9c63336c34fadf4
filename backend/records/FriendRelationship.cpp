/*
 * Reads friendships from two differently shaped JSON sources into one record type. List elements
 * already name the friend, while a relationship frame names two users and needs the own id to tell
 * which of them is the friend. FriendsListDTO builds its records from the reply's "data".
 */
#include "backend/records/FriendRelationship.h"

#include "backend/records/RecordJson.h"

namespace zavik {

FriendRelationship::FriendRelationship(const engine::JsonNode& n)
    : Status(n["status"].AsInt()),
      RelationshipId(n["relationship_id"].AsText()),
      ActionUserId(n["action_user_id"].AsText()),
      IsMessagingAllowed(n["is_messaging_allowed"].AsBool()),
      GiftCounter(n["gift_counter"].AsInt()),
      MessageCounter(n["message_counter"].AsInt()),
      FriendId(n["friend_id"].AsText()),
      FriendUsername(n["friend_username"].AsText()),
      FriendRating(n["friend_rating"].AsInt()),
      FriendAvatar(n["friend_avatar"].AsText()),
      FriendLeague(LeagueFromInt(n["friend_league"].AsInt())),
      FirendDivision(n["friend_division"].AsInt()),
      OnlineStatus(recordjson::TextOr(n["online_status"], "offline")),
      AvatarFrameId(n["avatar_frame_id"].AsText()) {}

// The relationship id comes from "id" here, not "relationship_id". The friend's name, rating,
// avatar, league and division keep their defaults, and OnlineStatus stays empty rather than
// "offline".
FriendRelationship::FriendRelationship(const engine::JsonNode& n, std::string_view ownUserId)
    : Status(n["status"].AsInt()),
      RelationshipId(n["id"].AsText()),
      ActionUserId(n["action_user_id"].AsText()),
      IsMessagingAllowed(n["is_messaging_allowed"].AsBool()),
      AvatarFrameId(n["avatar_frame_id"].AsText()) {
    // The counters are the own user's and the id is the other side's: if user_one_id equals
    // ownUserId, GiftCounter comes from user_one_gift_counter and FriendId from user_two_id. An
    // own id that is not user one is taken as user two without a check.
    const bool userIsOne = n["user_one_id"].AsText() == ownUserId;
    GiftCounter = n[userIsOne ? "user_one_gift_counter" : "user_two_gift_counter"].AsInt();
    MessageCounter = n[userIsOne ? "user_one_message_counter" : "user_two_message_counter"].AsInt();
    FriendId = n[userIsOne ? "user_two_id" : "user_one_id"].AsText();
}

// FriendRelationships is built from _friends, so _friends must stay declared before it in the
// class.
FriendsListDTO::FriendsListDTO(std::string_view text)
    : _friends(engine::JsonNode::ParseOrEmpty(text)),
      FriendRelationships(recordjson::ListOf<FriendRelationship>(_friends["data"])) {}

std::vector<FriendRelationship> FriendsListDTO::FilteredFriends() const {
    std::vector<FriendRelationship> out;
    for (const auto& r : FriendRelationships)
        if (r.Status == 0 || r.Status == 1) out.push_back(r);
    return out;
}

}  // namespace zavik
