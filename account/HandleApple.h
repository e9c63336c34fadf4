// The Apple sign-in button: logs in with the Apple sign-in service and signs up (or links) with
// its identity token and a nickname made of the display name's first word.
#pragma once

#include <string>

#include "account/ProviderHandler.h"
#include "engine/device/SignInPlatforms.h"

namespace zavik {

class HandleApple : public ProviderHandler {
public:
    static constexpr int kNicknameLength = 11;

    void LogIn();
    void Append();
    void OnLogin(const engine::AppleSignIn::Credential& credential);
    void OnError(const std::string& error);

    // "Guest" for an empty name; else its first blank-separated word, cut to 11 characters, in
    // lower case with a capital first letter.
    static std::string Nickname(const std::string& displayName);

private:
    void Start(bool append);
};

}  // namespace zavik
