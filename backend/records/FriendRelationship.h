#pragma once
// A friendship between the user and another player, and the friends-list reply.
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/League.h"
#include "engine/json/Json.h"

namespace zavik {

class FriendRelationship {
public:
    FriendRelationship() = default;
    // An element of the friends list.
    explicit FriendRelationship(const engine::JsonNode& node);
    // The "relationship" node of a private-chat frame, seen by the user with ownUserId.
    FriendRelationship(const engine::JsonNode& node, std::string_view ownUserId);

    int Status = 0;  // 0 a pending request sent by ActionUserId, 1 friends
    std::string RelationshipId;
    std::string ActionUserId;
    bool IsMessagingAllowed = false;
    int GiftCounter = 0;
    int MessageCounter = 0;
    std::string FriendId;
    std::string FriendUsername;
    int FriendRating = 0;
    std::string FriendAvatar;
    League FriendLeague = League::newbie;
    int FirendDivision = 0;
    std::string OnlineStatus;  // "lobby", "offline", "gamemode_0", ...
    std::string AvatarFrameId;
};

class FriendsListDTO {
public:
    FriendsListDTO() = default;
    explicit FriendsListDTO(std::string_view text);

    // Pending requests and friends (status 0 or 1), in list order.
    std::vector<FriendRelationship> FilteredFriends() const;
    std::string ToString() const { return _friends.ToString(); }

    engine::JsonNode _friends;
    std::vector<FriendRelationship> FriendRelationships;
};

}  // namespace zavik
