/*
 * Carries one OK sign-in attempt from the tap to the credentials. Auth and Append share Begin,
 * which puts up the block, listens for the plug-in's two answers and starts the sign-in. OnPassed
 * turns the reply into AuthParams for Finish; OnError only takes the block away.
 */
#include "account/HanfleOdnoklassniki.h"

#include "account/OKInterface.h"
#include "account/OkMessageHandler.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace zavik {

void HanfleOdnoklassniki::Start() {
    OKInterfaceAndroid::Init();
}

void HanfleOdnoklassniki::OnDestroy() {
    _passed.Disconnect();
    _error.Disconnect();
}

void HanfleOdnoklassniki::Auth() {
    Begin(false);
}

void HanfleOdnoklassniki::Append() {
    Begin(true);
}

void HanfleOdnoklassniki::LogOut() {
    OKInterfaceAndroid::SignOut();
}

void HanfleOdnoklassniki::Begin(bool append) {
    // Stored before SignIn because the reply that reaches OnPassed does not say whether a sign-in
    // or a link was asked for.
    _append = append;
    OKInterfaceAndroid::SignOut();
    if (OKInterfaceAndroid::IsLoggedIn())
        engine::Log::Info("HanfleOdnoklassniki. Still signed in after the sign-out: signing in again");
    ShowBlock();
    // An error leaves both connections in place, so a retry skips this; after a pass both are made
    // anew. It comes before SignIn so that no answer arrives unheard.
    if (!_passed.Connected()) {
        _passed = OkMessageHandler::onUserPassedAuthorisationEventHandler.Subscribe(
            [this](const std::string& reply) { OnPassed(reply); });
        _error = OkMessageHandler::onErrorAuthorisationEventHandler.Subscribe(
            [this](const std::string& error) { OnError(error); });
    }
    OKInterfaceAndroid::SignIn();
}

void HanfleOdnoklassniki::OnPassed(const std::string& reply) {
    _passed.Disconnect();
    _error.Disconnect();
    const engine::JsonNode data = engine::JsonNode::ParseOrEmpty(reply);
    AuthParams params;
    params.Type = AuthType::ok;
    params.AccessToken = data["access_token"].AsText();
    params.SessionKey = data["session_secret_key"].AsText();
    Finish(params);
}

void HanfleOdnoklassniki::OnError(const std::string&) {
    engine::Log::Info("HanfleOdnoklassniki. Sign-in error");
    HideBlock();
}

}  // namespace zavik
