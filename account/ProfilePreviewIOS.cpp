/*
 * Fills one row from what Show receives and keeps copies, so that a later click can hand the same
 * profile to the stored callback.
 */
#include "account/ProfilePreviewIOS.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace zavik {

void ProfilePreviewIOS::Show(bool active, const KeychainProfile& profile, const UserRating& userRating,
                             std::function<void(const KeychainProfile&)> onClick) {
    if (engine::GameObject* toggle = Toggle.Get()) toggle->SetActive(active);
    _profile = profile;
    _userRating = userRating;
    _onClick = std::move(onClick);
    gameObject()->SetActive(true);
    if (engine::Text* name = UserName.Get()) name->SetText(userRating.UserName());
}

void ProfilePreviewIOS::Hide() {
    gameObject()->SetActive(false);
}

void ProfilePreviewIOS::OnClick() {
    // Before the first Show both are empty and a click does nothing; Hide leaves them set.
    if (_onClick && _profile) _onClick(*_profile);
}

}  // namespace zavik
