// A guest account kept in the device keychain: the entry's JSON object with "uuid", "user_id",
// "user_name" and "avatar_thumb". The uuid signs the guest in: never log a profile's text.
#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace zavik {

class KeychainProfile {
public:
    // From an entry's text: empty text is not valid; otherwise the members are read.
    explicit KeychainProfile(std::string_view text);
    // From the four values, in the entry's member order; always valid.
    KeychainProfile(std::string uuid, std::string userId, std::string userName, std::string avatarThumb);

    // The document as JSON text; empty when not valid.
    std::string Serialize() const;

    bool IsValid = false;
    std::string Key;
    std::string Uuid;
    std::string UserId;
    std::string UserName;
    std::string AvatarThumb;
    engine::JsonNode _json;
};

}  // namespace zavik
