// The host page's social-network API of the web build. This client has no web build, so only the
// base exists: Init and GetFullOwnerInfo do nothing, the keys and ids read "null" and the first
// API result is an empty object.
#pragma once

#include <string>

namespace zavik {

class SocialApi {
public:
    virtual ~SocialApi() = default;
    virtual void Init() {}
    virtual std::string GetAuthKey() { return "null"; }
    virtual std::string GetUserId() { return "null"; }
    virtual std::string GetFirstApiResult() { return "{}"; }
    virtual std::string GetSessionKey() { return "null"; }
    virtual void GetFullOwnerInfo() {}
};

}  // namespace zavik
