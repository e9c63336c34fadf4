// The menu's advert bonus: a button that offers coins for a rewarded advert (its popup is popup 33)
// and the attention marker on it. It reads the allowance from the server after each sign-in and
// every 2 s decides whether the button shows; when the allowance is used up it asks again 5 s
// after the recharge and then forces the marker on. One advert claims one reward: taps are
// ignored until the advert's answer, or the reward reply, has come.
#pragma once

#include <optional>

#include "backend/records/HttpResponseResult.h"
#include "economy/records/AdsRewardDTO.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/popups/SimplePopup.h"

namespace engine {
class GameObject;
class HorizontalLayoutGroup;
class Text;
}  // namespace engine

namespace zavik {

class RewardedAdsBonus : public SimplePopup {
public:
    static const char* ClassName() { return "RewardedAdsBonus"; }
    static constexpr float kStateInterval = 2.0f;
    static constexpr float kSpacingShown = 108;
    static constexpr float kSpacingHidden = 132;
    static constexpr int kMarkerBelowCoins = 300;

    engine::Ref<engine::GameObject> MenuButton;
    engine::Ref<engine::GameObject> RedMarker;
    engine::Ref<engine::HorizontalLayoutGroup> MenuButtonsGroup;
    engine::Ref<engine::Text> ValueText;

    void GetState();
    void SetState();
    void CheckTimer();
    void Timeout();
    void ObtainCurrency();
    void Show(const std::any& args) override;
    void Hide() override;
    void PassedAuthorization(const HttpResponseResult& result);

    bool IsBusy() const { return _busy; }
    bool ShowMarkerByTimer() const { return _showMarkerByTimer; }
    bool IsOpen() const { return _isOpen; }
    const std::optional<AdsRewardDTO>& Reward() const { return _reward; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnAdvertFinished(bool success);

    std::optional<AdsRewardDTO> _reward;
    bool _showMarkerByTimer = false;
    bool _busy = false;
    // The reward has been claimed from the server and its reply is awaited.
    bool _claiming = false;
    bool _isOpen = false;
    engine::Connection _passedAuthorization;
};

}  // namespace zavik
