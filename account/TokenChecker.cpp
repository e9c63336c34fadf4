/*
 * Runs the re-check as a chain of single timers: CheckToken asks the auth controller for a
 * refresh, and the answer comes back through one of three subscribed events. Just a failed
 * verification that is not a 401 sets the next timer; the other outcomes end in Stop, which drops
 * timer and subscriptions together.
 */
#include "account/TokenChecker.h"

#include "account/AuthController.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void TokenChecker::Awake() {
    // Invoke and CancelInvoke find the check by this text, so all of them must use the same name.
    RegisterInvoke("CheckToken", [this] { CheckToken(); });
}

void TokenChecker::OnDestroy() {
    Stop();
}

void TokenChecker::Run() {
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) return;
    _passed = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnPassedAuthorization(r); });
    _failedToken = auth->FailedVerifyToken.Subscribe([this](const HttpResponseResult& r) { OnFailedVerifyToken(r); });
    _failedAuthorization =
        auth->FailedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnFailedAuthorization(r); });
    Invoke("CheckToken", kRetryDelay);
}

void TokenChecker::Stop() {
    CancelInvoke("CheckToken");
    _passed.Disconnect();
    _failedToken.Disconnect();
    _failedAuthorization.Disconnect();
}

void TokenChecker::CheckToken() {
    engine::Log::Info("TokenChecker. CheckToken");
    GamePreferences* preferences = Managers::Preferences();
    AuthController* auth = Managers::Auth();
    if (preferences != nullptr && auth != nullptr && preferences->HasSession()) {
        auth->RefreshToken();
        return;
    }
    // Ends quietly: SessionEnded is not raised here.
    Stop();
}

void TokenChecker::OnPassedAuthorization(const HttpResponseResult&) {
    engine::Log::Info("TokenChecker. OnPassedAuthorization");
    Stop();
}

void TokenChecker::OnFailedVerifyToken(const HttpResponseResult& result) {
    engine::Log::Info("TokenChecker. OnFailedVerifyToken");
    if (result.IsInvalidLoginAccreditation()) {
        // Stopping first lets a SessionEnded listener call Run again without its new subscriptions
        // being dropped.
        Stop();
        SessionEnded.Invoke();
        return;
    }
    Invoke("CheckToken", kRetryDelay);
}

void TokenChecker::OnFailedAuthorization(const HttpResponseResult&) {
    engine::Log::Info("TokenChecker. OnFailedAuthorization");
    Stop();
}

}  // namespace zavik
