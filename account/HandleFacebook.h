// The Facebook sign-in button: initialises the Facebook library when needed, logs in with the
// public profile, reads the user's name and picture from the Graph and signs up (or links) with
// the access token.
#pragma once

#include <string>

#include "account/ProviderHandler.h"

namespace engine {
class JsonNode;
}

namespace zavik {

class HandleFacebook : public ProviderHandler {
public:
    static constexpr const char* kGraphQuery = "/me?fields=id,first_name,email,picture.width(512).height(512)";

    void LogIn();
    void Append();
    void LogOut();

    // "picture" -> "data" -> "url" of a Graph reply; empty without "picture".
    static std::string MyDeserializePictureURL(const engine::JsonNode& reply);

private:
    void Start(bool append);
    void GoOn();
    void RequestMe();
    void OnGraph(const std::string& error, const std::string& json);
};

}  // namespace zavik
