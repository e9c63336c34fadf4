#pragma once
// One notification, from the lobby channel and from push messages.
#include <string>
#include <string_view>

#include "backend/records/League.h"
#include "backend/records/ParseHelper.h"

namespace zavik {

class NotificationData {
public:
    // Every field unset.
    NotificationData() = default;
    explicit NotificationData(std::string_view text);

    std::string Type;  // "invite", "friend_request", "profile_gift", ...
    int Ref = 0;
    std::string GameId;
    std::string Passcode;
    std::string RelationshipId;
    std::string SenderId;
    std::string SenderUsername;
    std::string SenderAvatar;
    League SenderLeague = League::newbie;
    std::string GiftCodename;
    int Count = 0;
    // Read as integers: true above 0, so the texts "true" and "false" both read false.
    bool Anon = false;
    bool Private = false;
    DateTime CreatedAt{};
    std::string Message;
};

}  // namespace zavik
