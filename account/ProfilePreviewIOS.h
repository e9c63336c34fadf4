// One entry of the guest profile switcher: the guest's name, a mark when it is the current
// profile, and a click that hands the entry's profile to the switcher.
#pragma once

#include <functional>
#include <optional>

#include "account/KeychainProfile.h"
#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace zavik {

class ProfilePreviewIOS : public engine::Behaviour {
public:
    engine::Ref<engine::Text> UserName;
    engine::Ref<engine::GameObject> Toggle;

    void Show(bool active, const KeychainProfile& profile, const UserRating& userRating,
              std::function<void(const KeychainProfile&)> onClick);
    void Hide();
    void OnClick();

    const std::optional<KeychainProfile>& Profile() const { return _profile; }

private:
    std::optional<KeychainProfile> _profile;
    std::optional<UserRating> _userRating;
    std::function<void(const KeychainProfile&)> _onClick;
};

}  // namespace zavik
