// The advert provider over the device's advert mediation service: it starts the service 6 s after
// its set-up, shows rewarded videos and keeps the top banner loaded but hidden until asked.
//
// Every Show is answered: when nothing can be shown the answer false comes on the next frame, and
// one Show yields at most one true however often the service reports the reward, so a caller
// claims one reward per advert.
#pragma once

#include <memory>

#include "economy/IAdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AdvertService;
struct AdvertNotice;
}  // namespace engine

namespace zavik {

class MediationRewardedVideo : public engine::Behaviour, public IAdsProvider {
public:
    static const char* ClassName() { return "MediationRewardedVideo"; }
    static constexpr float kInitDelay = 6.0f;

    void Setup(BoolCallback onLoaded, BoolCallback onBannerAvailabilityChanged) override;
    void Show(BoolCallback onFinished) override;
    bool IsReady() override;
    void DisableBanner() override;
    void ShowBanner() override;
    void HideBanner() override;

    void InitWithDelay();
    bool IsInitiated() const { return _isInitiated; }
    float MusicBeforeOpen() const { return _musicBeforeOpen; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnNotice(const engine::AdvertNotice& notice);
    void Finish(bool success);
    void LoadBanner();

    BoolCallback _onLoaded;
    BoolCallback _onFinished;
    BoolCallback _onBannerAvailabilityChanged;
    bool _isInitiated = false;
    bool _bannerDisabled = false;
    float _musicBeforeOpen = 0.5f;
    // Whether the latest Show has answered true already.
    std::shared_ptr<bool> _rewardClaimed = std::make_shared<bool>(false);
    engine::Connection _events;
};

}  // namespace zavik
