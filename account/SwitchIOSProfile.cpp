/*
 * Fills a fixed set of preview slots with the guest profiles stored on the device and signs in
 * with the one picked. Enabling the view reads the profiles and asks the backend for their users;
 * the reply is matched back to the profiles by user id and drawn. A pick subscribes to the sign-in
 * outcomes, shows the overlay, stores the new current key and starts the sign-in. Whichever
 * outcome comes first drops all the subscriptions and hides the overlay.
 */
#include "account/SwitchIOSProfile.h"

#include <algorithm>

#include "account/AuthBlock.h"
#include "account/AuthController.h"
#include "account/KeychainHelper.h"
#include "account/ProfilePreviewIOS.h"
#include "backend/HttpController.h"
#include "backend/records/UserRatingList.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void SwitchIOSProfile::OnEnable() {
    _profiles = KeychainHelper::GetAllProfiles("");
    std::vector<std::string> uuids;
    for (const KeychainProfile& profile : _profiles) uuids.push_back(profile.Uuid);
    HttpController* http = Managers::Http();
    if (http == nullptr) return;
    // The reply can arrive after this object is gone, so the callback holds a Ref and checks it
    // instead of using a bare pointer.
    http->UsersUUIDs(uuids, [self = engine::Ref<SwitchIOSProfile>(this)](const HttpResponseResult& result,
                                                                         const std::optional<UserRatingList>& list) {
        SwitchIOSProfile* switcher = self.Get();
        if (switcher == nullptr) return;
        if (!result.Success || !list) {
            switcher->HideAll();
            return;
        }
        switcher->_users = list->List;
        switcher->RefreshList();
    });
}

void SwitchIOSProfile::OnDestroy() {
    // The sign-in handlers capture a bare this, so they must be disconnected before the object
    // goes away.
    Unsubscribe();
}

void SwitchIOSProfile::HideAll() {
    for (const engine::Ref<ProfilePreviewIOS>& preview : ProfilePreviews)
        if (ProfilePreviewIOS* p = preview.Get()) p->Hide();
}

void SwitchIOSProfile::RefreshList() {
    GamePreferences* preferences = Managers::Preferences();
    const std::string current = preferences ? preferences->CurrentProfileKey().value_or("") : std::string();
    // Counts filled slots, not users. With three users of whom the second has no profile, the
    // first and third take slots 0 and 1, and the last loop hides the slots from 2 on. Users
    // beyond the number of slots are not shown.
    std::size_t entry = 0;
    for (const UserRating& user : _users) {
        if (entry >= ProfilePreviews.size()) break;
        auto profile = std::find_if(_profiles.begin(), _profiles.end(),
                                    [&](const KeychainProfile& p) { return p.UserId == user.Id; });
        // The backend answers for the uuids sent, but a user no profile matches has nothing to
        // switch to.
        if (profile == _profiles.end()) continue;
        // With no current key stored, no preview is marked, not even for a profile whose own key
        // is empty.
        if (ProfilePreviewIOS* preview = ProfilePreviews[entry].Get())
            preview->Show(!current.empty() && profile->Key == current, *profile, user,
                          [self = engine::Ref<SwitchIOSProfile>(this)](const KeychainProfile& picked) {
                              if (SwitchIOSProfile* switcher = self.Get()) switcher->OnProfileClick(picked);
                          });
        ++entry;
    }
    for (; entry < ProfilePreviews.size(); ++entry)
        if (ProfilePreviewIOS* preview = ProfilePreviews[entry].Get()) preview->Hide();
}

void SwitchIOSProfile::OnProfileClick(const KeychainProfile& profile) {
    GamePreferences* preferences = Managers::Preferences();
    AuthController* auth = Managers::Auth();
    if (preferences == nullptr || auth == nullptr) return;
    // Picking the current profile does nothing: no overlay, no new sign-in.
    if (preferences->CurrentProfileKey().value_or("") == profile.Key) return;
    engine::Log::Info("SwitchIOSProfile. Switching the guest profile");
    auto answered = [this](const HttpResponseResult&) { OnAnswer(); };
    // Subscribed before SignIn, so that an outcome raised during that call is not missed.
    _passed = auth->PassedAuthorization.Subscribe(answered);
    _failedToken = auth->FailedVerifyToken.Subscribe(answered);
    _failedAuthorization = auth->FailedAuthorization.Subscribe(answered);
    // A too-old client gets no other answer: without this the overlay would stay black.
    _legacyClient = auth->LegacyClient.Subscribe(answered);
    if (zavik::AuthBlock* block = AuthBlock.Get()) block->Show();
    // Stored before RefreshList below, which reads the key back to move the mark to the picked
    // profile.
    preferences->SetCurrentProfileKey(profile.Key);
    AuthParams params;
    params.Type = AuthType::uuid_ios;
    params.Uuid = profile.Uuid;
    auth->SignIn(params);
    RefreshList();
}

void SwitchIOSProfile::Unsubscribe() {
    _passed.Disconnect();
    _failedToken.Disconnect();
    _failedAuthorization.Disconnect();
    _legacyClient.Disconnect();
}

void SwitchIOSProfile::OnAnswer() {
    // One sign-in ends in one of four events; dropping all four here keeps later sign-ins made
    // elsewhere from reaching this switcher.
    Unsubscribe();
    if (zavik::AuthBlock* block = AuthBlock.Get()) block->Hide(kHideDelay);
}

}  // namespace zavik
