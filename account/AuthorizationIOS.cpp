/*
 * Gets the player in without asking, from the stored session or else from the guests in the
 * keychain. StartAuth picks the road; in the keychain walk TryNextProfile chooses a guest,
 * TryCurrentProfile signs in, and OnFailedAuthorization either moves on or repeats. Subscribe has
 * to be called before StartAuth, or the results reach nobody and the walk stops at its first
 * guest.
 */
#include "account/AuthorizationIOS.h"

#include "account/AuthController.h"
#include "account/KeychainHelper.h"
#include "account/RegistrationScreen.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void AuthorizationIOS::Awake() {
    RegisterInvoke("StartAuth", [this] { StartAuth(); });
    RegisterInvoke("TryCurrentProfile", [this] { TryCurrentProfile(); });
}

void AuthorizationIOS::OnDestroy() {
    Unsubscribe();
}

void AuthorizationIOS::Subscribe() {
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) return;
    _passed = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnPassedAuthorization(r); });
    _failedToken = auth->FailedVerifyToken.Subscribe([this](const HttpResponseResult& r) { OnFailedVerifyToken(r); });
    _failedAuthorization =
        auth->FailedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnFailedAuthorization(r); });
}

void AuthorizationIOS::Unsubscribe() {
    _passed.Disconnect();
    _failedToken.Disconnect();
    _failedAuthorization.Disconnect();
}

void AuthorizationIOS::StartAuth() {
    engine::Log::Info("AuthorizationIOS. StartAuth");
    GamePreferences* preferences = Managers::Preferences();
    AuthController* auth = Managers::Auth();
    if (preferences == nullptr || auth == nullptr) return;
    if (preferences->HasSession()) {
        auth->RefreshToken();
        return;
    }
    if (_counter >= _maxCount) return;
    // The queue is built afresh, so a walk begun again starts from the first profile.
    _profiles = KeychainHelper::GetAllProfilesQueue(preferences->CurrentProfileKey().value_or(""));
    TryNextProfile();
}

void AuthorizationIOS::TryNextProfile() {
    // A profile leaves the queue before it is tried, so a refused one does not come up again in
    // this walk. With an invalid entry, then A, then B, the first call skips to A, a refusal
    // brings B, and a second refusal shows the provider choice.
    while (!_profiles.empty()) {
        KeychainProfile profile = std::move(_profiles.front());
        _profiles.pop_front();
        if (!profile.IsValid) continue;
        _currentProfile = std::move(profile);
        TryCurrentProfile();
        return;
    }
    // With no current profile, a delayed TryCurrentProfile that is still waiting does nothing.
    _currentProfile.reset();
    Unsubscribe();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->ShowSocial();
}

void AuthorizationIOS::TryCurrentProfile() {
    AuthController* auth = Managers::Auth();
    // This step also runs from a timer, so the profile is checked again rather than assumed.
    if (auth == nullptr || !_currentProfile) return;
    AuthParams params;
    params.Type = AuthType::uuid_ios;
    params.Uuid = _currentProfile->Uuid;
    auth->SignIn(params);
}

void AuthorizationIOS::OnPassedAuthorization(const HttpResponseResult&) {
    if (_counter >= _maxCount) return;
    // Remembers the guest that worked. If a refresh succeeded with no guest tried, the stored key
    // stays as it was.
    if (_currentProfile)
        if (GamePreferences* preferences = Managers::Preferences())
            preferences->SetCurrentProfileKey(_currentProfile->Key);
    Unsubscribe();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->Hide();
}

void AuthorizationIOS::OnFailedVerifyToken(const HttpResponseResult& result) {
    if (result.IsInvalidLoginAccreditation()) {
        StartAuth();
        return;
    }
    if (_counter < _maxCount) {
        ++_counter;
        Invoke("StartAuth", 1.5f);
        return;
    }
    // Reached first by the fourth failure, after three quick retries; the later ones skip the
    // hiding and just wait 5 s.
    if (_counter == _maxCount)
        if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->Hide();
    ++_counter;
    Invoke("StartAuth", 5.0f);
}

void AuthorizationIOS::OnFailedAuthorization(const HttpResponseResult& result) {
    if (_counter >= _maxCount) return;
    // A refusal rules this guest out. Another failure says nothing about the guest, so the same
    // one is tried again after 3 s.
    if (result.IsInvalidLoginAccreditation())
        TryNextProfile();
    else
        Invoke("TryCurrentProfile", 3.0f);
}

}  // namespace zavik
