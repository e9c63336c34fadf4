#pragma once
// The signed-in session, read from the reply of a sign-in, sign-up or token refresh. The stored
// session is the whole reply document, so every key of the reply survives, read or not.
// AccessToken is the bearer token: never log it, nor the text form.
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/League.h"
#include "engine/json/Json.h"

namespace zavik {

class DSession {
public:
    DSession() : _node(engine::JsonNode::MakeObject()) {}
    // A text that does not parse gives a session with empty fields.
    explicit DSession(std::string_view text);

    std::string ToString() const { return _node.ToString(); }
    // Linked to the guest identifier only.
    bool HasOnlyGuest() const;
    // No social provider linked (e-mail and guest do not count).
    bool HasNoSocial() const;

    std::string UserId;
    std::optional<std::string> UUID;  // set only when the reply has "uuid"
    std::string AccessToken;
    std::string UserName;
    int Rating = 0;
    zavik::League League = League::newbie;
    int Division = 0;
    int Coins = 0;
    int Chips = 0;
    std::string Avatar;
    std::string AvatarThumb;
    bool AuthEmail = false;
    bool AuthUUID = false;
    bool AuthGPG = false;
    bool AuthGC = false;
    bool AuthVK = false;
    bool AuthOK = false;
    bool AuthFB = false;
    bool AuthApple = false;
    int DeleteStatus = 0;  // above 0: the account is marked for deletion
    engine::JsonNode _node;
};

}  // namespace zavik
