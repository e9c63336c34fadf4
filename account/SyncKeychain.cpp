/*
 * Saves the guest identity of a successful sign-in to the keychain when it is not there yet. Init
 * schedules a delayed Subscribe, which listens for passed authorizations; each successful one goes
 * to TrySync, which compares the session's uuid with the stored profiles.
 */
#include "account/SyncKeychain.h"

#include <algorithm>
#include <string>

#include "account/AuthController.h"
#include "account/KeychainHelper.h"
#include "account/records/DSession.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

void SyncKeychain::Awake() {
    // Init schedules the call by this name, so the two strings must stay equal.
    RegisterInvoke("Subscribe", [this] { Subscribe(); });
}

void SyncKeychain::OnDestroy() {
    _subscription.Disconnect();
}

void SyncKeychain::Init() {
    // A repeated Init must not schedule a second subscription.
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("SyncKeychain Manager Init");
    Invoke("Subscribe", 0.1f);
}

void SyncKeychain::Subscribe() {
    if (AuthController* auth = Managers::Auth())
        _subscription = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& result) {
            if (result.Success) TrySync(result);
        });
}

void SyncKeychain::TrySync(const HttpResponseResult& result) {
    const std::vector<KeychainProfile> profiles = KeychainHelper::GetAllProfiles("");
    // The reply holds the access token: only the count is logged.
    const DSession session(result.DataAsText);
    engine::Log::Info("iOS Keychain. TrySync. profiles.count: " + std::to_string(profiles.size()));
    if (!session.UUID || session.UUID->empty()) {
        engine::Log::Info("iOS Keychain. TrySync. no ios_sub");
        return;
    }
    // An invalid entry does not count as found, so its uuid is stored again under a new key.
    const bool found = std::any_of(profiles.begin(), profiles.end(), [&](const KeychainProfile& profile) {
        return profile.IsValid && profile.Uuid == *session.UUID;
    });
    engine::Log::Info(std::string("iOS Keychain. TrySync. profile found: ") + (found ? "True" : "False"));
    if (found) return;
    // The random key differs each time, so the uuid check above is what prevents duplicates.
    const std::string key = std::string(KeychainHelper::kProfilePrefix) + StringExtended::RandomString(kKeyLength);
    const KeychainProfile profile(*session.UUID, session.UserId, session.UserName, session.AvatarThumb);
    // The current key moves only after the profile was stored, so it can't name an entry that
    // failed to save.
    if (!KeychainHelper::AddProfile(key, profile)) return;
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetCurrentProfileKey(key);
}

}  // namespace zavik
