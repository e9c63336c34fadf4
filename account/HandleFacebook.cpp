/*
 * Runs the Facebook sign-in as a chain of callbacks: Start, GoOn, RequestMe, OnGraph, Finish. A
 * step that is already done is skipped, so an initialised library with a logged-in user goes
 * straight to the Graph request. The block raised in Start stays up through the chain, and each
 * failure handled here lowers it. Callbacks hold a reference to the handler and stop quietly when
 * it is gone.
 */
#include "account/HandleFacebook.h"

#include "engine/core/Log.h"
#include "engine/device/SignInPlatforms.h"
#include "engine/json/Json.h"

namespace zavik {

std::string HandleFacebook::MyDeserializePictureURL(const engine::JsonNode& reply) {
    const engine::JsonNode picture = reply["picture"];
    // The test tells a reply without a picture from one with it; the sign-up then carries an empty
    // avatar address.
    if (picture.IsAbsent()) return {};
    return picture["data"]["url"].AsText();
}

void HandleFacebook::LogIn() {
    Start(false);
}

void HandleFacebook::Append() {
    Start(true);
}

void HandleFacebook::LogOut() {
    engine::FacebookPlatform::Current().LogOut();
}

void HandleFacebook::Start(bool append) {
    _append = append;
    ShowBlock();
    engine::FacebookPlatform& facebook = engine::FacebookPlatform::Current();
    // Init is called only when needed. Both branches continue in GoOn, one at once and one from
    // the callback.
    if (facebook.IsInitialized()) {
        GoOn();
        return;
    }
    facebook.Init([self = engine::Ref<HandleFacebook>(this)] {
        engine::Log::Info("HandleFacebook OnInitialized");
        if (HandleFacebook* handler = self.Get()) handler->GoOn();
    });
}

void HandleFacebook::GoOn() {
    engine::FacebookPlatform& facebook = engine::FacebookPlatform::Current();
    if (facebook.IsLoggedIn()) {
        RequestMe();
        return;
    }
    facebook.LogIn({"public_profile"}, [self = engine::Ref<HandleFacebook>(this)](const auto& result) {
        HandleFacebook* handler = self.Get();
        if (handler == nullptr) return;
        // A login counts only with no error, no cancellation and a non-empty token, because the
        // later steps take the user and token from the library's session.
        if (result.Error.empty() && !result.Cancelled && !result.AccessToken.empty()) {
            handler->RequestMe();
            return;
        }
        engine::Log::Info("Facebook Auth Failed");
        // Logging out drops a half-made session, so the next tap starts at the login step again.
        engine::FacebookPlatform::Current().LogOut();
        handler->HideBlock();
    });
}

void HandleFacebook::RequestMe() {
    engine::FacebookPlatform::Current().Graph(kGraphQuery, [self = engine::Ref<HandleFacebook>(this)](const auto& r) {
        if (HandleFacebook* handler = self.Get()) handler->OnGraph(r.Error, r.Json);
    });
}

void HandleFacebook::OnGraph(const std::string& error, const std::string& json) {
    if (!error.empty()) {
        engine::Log::Error("Facebook error: " + error);
        HideBlock();
        return;
    }
    const engine::JsonNode reply = engine::JsonNode::ParseOrEmpty(json);
    // The id and the token come from the library's current session; the Graph reply supplies only
    // the name and picture.
    const engine::FacebookPlatform::AccessToken token = engine::FacebookPlatform::Current().CurrentAccessToken();
    AuthParams params;
    params.Type = AuthType::fb;
    params.SocialId = token.UserId;
    params.AccessToken = token.Token;
    const engine::JsonNode firstName = reply["first_name"];
    // The fallback covers an absent field only; a first name that is present but empty is passed
    // on as empty.
    params.UserName = firstName.IsAbsent() ? "guest" : firstName.AsText();
    params.AvatarURL = MyDeserializePictureURL(reply);
    Finish(params);
}

}  // namespace zavik
