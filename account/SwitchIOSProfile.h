// The guest profile switcher: each time its view is enabled it lists the device's guest profiles
// by their users on the backend, marks the current one, and signs in to a picked one behind the
// fade overlay. A listed user that no profile matches is skipped.
#pragma once

#include <vector>

#include "account/KeychainProfile.h"
#include "backend/records/HttpResponseResult.h"
#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class ProfilePreviewIOS;
class AuthBlock;

class SwitchIOSProfile : public engine::Behaviour {
public:
    static constexpr float kHideDelay = 0.5f;

    std::vector<engine::Ref<ProfilePreviewIOS>> ProfilePreviews;
    engine::Ref<zavik::AuthBlock> AuthBlock;

    void OnProfileClick(const KeychainProfile& profile);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RefreshList();
    void HideAll();
    void Unsubscribe();
    void OnAnswer();

    std::vector<KeychainProfile> _profiles;
    std::vector<UserRating> _users;
    engine::Connection _passed;
    engine::Connection _failedToken;
    engine::Connection _failedAuthorization;
    engine::Connection _legacyClient;
};

}  // namespace zavik
