/*
 * Refreshes the stored session at start-up and keeps trying while it fails. StartAuth sends the
 * refresh, AuthController's events bring the outcome back, and the failure handlers schedule
 * StartAuth again by name. The shared _counter tells the early, quick attempts from the later,
 * slow ones.
 */
#include "account/AuthorizationAndroid.h"

#include "account/AuthController.h"
#include "account/RegistrationScreen.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "menu/MenuAnimations.h"

namespace zavik {

void AuthorizationAndroid::Awake() {
    // The delayed calls look the step up by this name, so it is registered before Start schedules
    // the first one.
    RegisterInvoke("StartAuth", [this] { StartAuth(); });
}

void AuthorizationAndroid::Start() {
    if (MenuAnimations* menu = MenuAnimations::Instance()) menu->StartAppMenu();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->ShowLoading();
    // Comes before the first attempt is scheduled, so its result has a receiver.
    Subscribe();
    Invoke("StartAuth", kFirstDelay);
}

void AuthorizationAndroid::OnDestroy() {
    Unsubscribe();
}

void AuthorizationAndroid::Subscribe() {
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) return;
    _passed = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnPassedAuthorization(r); });
    _failedToken = auth->FailedVerifyToken.Subscribe([this](const HttpResponseResult& r) { OnFailedVerifyToken(r); });
    _failedAuthorization =
        auth->FailedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnFailedAuthorization(r); });
}

void AuthorizationAndroid::Unsubscribe() {
    _passed.Disconnect();
    _failedToken.Disconnect();
    _failedAuthorization.Disconnect();
}

void AuthorizationAndroid::StartAuth() {
    engine::Log::Info("AuthorizationAndroid. StartAuth");
    GamePreferences* preferences = Managers::Preferences();
    AuthController* auth = Managers::Auth();
    if (preferences != nullptr && auth != nullptr && preferences->HasSession()) {
        auth->RefreshToken();
        return;
    }
    if (_counter < _maxCount) Unsubscribe();
}

void AuthorizationAndroid::OnPassedAuthorization(const HttpResponseResult&) {
    if (_counter >= _maxCount) return;
    Unsubscribe();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->Hide();
}

void AuthorizationAndroid::OnFailedVerifyToken(const HttpResponseResult& result) {
    // A 401 has dropped the stored session, so this start finds none.
    if (result.IsInvalidLoginAccreditation()) {
        StartAuth();
        return;
    }
    // Failures one to three raise the counter to 3 and retry after 1.5 s. The fourth finds it at
    // 3, hides the screen and raises it to 4; from then on the retries come after 5 s.
    if (_counter < _maxCount) {
        ++_counter;
        Invoke("StartAuth", kRetryDelay);
        return;
    }
    // Equality makes the hiding happen once, at the step from quick to slow retries, and not again
    // on each later failure.
    if (_counter == _maxCount)
        if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->Hide();
    ++_counter;
    Invoke("StartAuth", kLongRetryDelay);
}

void AuthorizationAndroid::OnFailedAuthorization(const HttpResponseResult& result) {
    if (_counter >= _maxCount) return;
    if (result.IsInvalidLoginAccreditation()) {
        Unsubscribe();
        if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->ShowSocial();
        return;
    }
    // A failure other than a refusal is tried again through StartAuth and does not raise the
    // counter.
    Invoke("StartAuth", kSignInRetryDelay);
}

}  // namespace zavik
