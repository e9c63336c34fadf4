/*
 * Signs in through VKInterface and receives the outcome from the static events of
 * VkMessageHandler. Begin subscribes and starts the sign-in; OnPassed ends both subscriptions and
 * passes the parsed reply to Finish. Since those events are not owned by this component, OnDestroy
 * must disconnect the callbacks, which capture a bare this.
 */
#include "account/HandleVKontakte.h"

#include "account/VKInterface.h"
#include "account/VkMessageHandler.h"
#include "engine/core/Log.h"

namespace zavik {

void HandleVKontakte::Start() {
    VKInterface::Init();
}

void HandleVKontakte::OnDestroy() {
    _passed.Disconnect();
    _error.Disconnect();
}

void HandleVKontakte::Auth() {
    Begin(false);
}

void HandleVKontakte::Append() {
    Begin(true);
}

void HandleVKontakte::LogOut() {
    VKInterface::SignOut();
}

void HandleVKontakte::Begin(bool append) {
    _append = append;
    // Signing out comes first, so the check below sees the state after the old session was
    // dropped.
    VKInterface::SignOut();
    if (VKInterface::IsLoggedIn()) {
        OnPassed(VKInterface::GetAccessToken());
        return;
    }
    ShowBlock();
    // An error leaves both connections in place. The guard reuses them on the next tap, so one
    // reply is not handled twice.
    if (!_passed.Connected()) {
        _passed = VkMessageHandler::onUserPassedAuthorisationEventHandler.Subscribe(
            [this](const std::string& reply) { OnPassed(reply); });
        _error = VkMessageHandler::onErrorAuthorisationEventHandler.Subscribe(
            [this](const std::string& error) { OnError(error); });
    }
    VKInterface::SignIn();
}

void HandleVKontakte::OnPassed(const std::string& reply) {
    _passed.Disconnect();
    _error.Disconnect();
    // "token,email": the e-mail is empty when there is no comma.
    const std::size_t comma = reply.find(',');
    AuthParams params;
    params.Type = AuthType::vk;
    // With no comma this takes the whole reply as the token. For "T,E,x" the commas are at 1 and
    // 3: the token is "T", the e-mail "E", and the rest is ignored.
    params.AccessToken = reply.substr(0, comma);
    if (comma != std::string::npos) {
        const std::size_t next = reply.find(',', comma + 1);
        params.Email = reply.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    }
    Finish(params);
}

void HandleVKontakte::OnError(const std::string&) {
    engine::Log::Info("HandleVKontakte. Sign-in error");
    HideBlock();
}

}  // namespace zavik
