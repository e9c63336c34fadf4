#pragma once
// What one user did that other users' sockets are told about: the lobby's notifications (game
// invitations, friend requests and acceptances, profile and currency gifts, new private
// messages), changes of a friendship and of its chat, and changes of the free rooms. The REST
// half tells an ActivityListener once the change is committed (so any reader finds it), while it
// still holds its database lock; the listener reads what it needs through the database it is
// handed and must not call back into the backend.

#include <cstdint>
#include <string>

namespace zavik::server {

class Database;

struct UserActivity {
    enum class Kind {
        Invite,                 // actor invited target into roomId (passcode: the one the actor gave)
        FriendRequest,          // actor asked target to be friends (relationshipId)
        FriendRequestAccepted,  // actor accepted target's request (relationshipId)
        ProfileGift,            // actor put a profile gift (giftCodename, count) on target's profile
        CurrencyGift,           // actor gave target a chat gift (giftId)
        RelationshipChanged,    // the friendship relationshipId changed (blocked, accepted)
        MessagesHidden,         // actor hid the messages of the chat relationshipId
        GiftObtained,           // actor obtained the chat gift giftId
        RoomsChanged,           // a room was created or changed
    };

    Kind kind = Kind::RoomsChanged;
    int64_t actor = 0;
    int64_t target = 0;
    int64_t relationshipId = 0;
    int64_t roomId = 0;
    int64_t giftId = 0;
    std::string passcode;
    std::string giftCodename;
    int64_t count = 0;
    bool anon = false;
    bool isPrivate = false;
};

class ActivityListener {
public:
    virtual ~ActivityListener() = default;
    virtual void OnActivity(Database& db, const UserActivity& activity) = 0;
};

}  // namespace zavik::server
