// The advert entry of the store's coins and chips pages: what one advert pays, an obtain button
// while adverts are left, and a countdown to the recharge when none are. A countdown never runs
// shorter than 5 s, so an allowance the server has not yet recharged is not asked for in a loop.
#pragma once

#include <chrono>
#include <optional>

#include "economy/records/AdsRewardDTO.h"
#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class Text;
}  // namespace engine

namespace zavik {

class SimpleTextTimer;

class RewardAdsItem : public engine::Behaviour {
public:
    static const char* ClassName() { return "RewardAdsItem"; }
    static constexpr std::chrono::seconds kMinimumWait{5};

    VirtualCurrency CurrencyType = VirtualCurrency::coins;
    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::Button> ObtainButton;
    engine::Ref<engine::Text> RewardValue;
    engine::Ref<engine::GameObject> ObtainLabel;
    engine::Ref<SimpleTextTimer> RewardTimer;

    void UpdateState();
    void SetReward();
    void ObtainCurrency();

    // The countdown to the recharge: recharge hours minus the time since the last reward, at
    // least kMinimumWait.
    static std::chrono::milliseconds TimeToRecharge(const AdsRewardDTO& reward,
                                                    std::chrono::system_clock::time_point now);

    bool IsBusy() const { return _busy; }
    const std::optional<AdsRewardDTO>& Reward() const { return _reward; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTimerText(bool shown);
    void OnAdvertFinished(bool success);

    bool _busy = false;
    // The reward has been claimed from the server and its reply is awaited.
    bool _claiming = false;
    std::optional<AdsRewardDTO> _reward;
    engine::Connection _timeOut;
};

}  // namespace zavik
