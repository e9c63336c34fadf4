#pragma once
// The credentials of one sign-in attempt. A value: a provider that changes its copy changes
// nothing of the caller's. Holds secrets (password, tokens, keys): never log it.
#include <cstdint>
#include <string>
#include <vector>

#include "account/records/AuthType.h"

namespace zavik {

struct AuthParams {
    AuthType Type = AuthType::none;
    std::string Uuid;
    std::string UserName;
    std::string Email;
    std::string Password;
    std::string Country;
    std::vector<std::uint8_t> Avatar;  // picture bytes uploaded with a sign-up; may be empty
    std::string Confirmation;
    std::string RandomString;
    int ExpiredAt = 0;  // Unix seconds
    std::string IdToken;
    std::string AvatarURL;
    std::string AccessToken;
    std::string SocialId;
    std::string SocialId2;
    std::string AuthKey;
    std::string SessionKey;
};

}  // namespace zavik
