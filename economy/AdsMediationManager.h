// The advert service of the service holder: rewarded videos and the top banner through the
// provider the build settings choose (0: the mediation service, 1: the provider that offers
// nothing). It waits three frames, then for the engine's online services and the tracking
// consent, then one frame more before it creates the provider; until then nothing is ready and
// banner requests do nothing.
//
// ShowRewardedAd always answers: when no advert can be shown the answer false comes on the next
// frame, so a caller that waits for it never stays busy.
#pragma once

#include <functional>

#include "economy/IAdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace zavik {

class AdsMediationManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "AdsMediationManager"; }
    using BoolCallback = IAdsProvider::BoolCallback;

    virtual void Init();

    void ShowRewardedAd(BoolCallback onFinished);
    bool IsReadyRewarded();
    AdState StateRewarded();
    void OnLoadedRewarded(bool success);
    void SetRewardedAdsLoadedCallback(BoolCallback action);
    void OnBannerAvailabilityChanged(bool available);
    bool IsBannerAvailable() const { return _isBannerAvailable; }
    // One listener: a new one replaces the old.
    void SetBannerAvailabilityChangedCallback(BoolCallback action);
    void DisableBanner();
    void ShowBanner();
    void HideBanner();

    bool IsInitialized() const { return _isInitialized; }
    // Whether the provider has been created (the start-up's last step ran).
    bool IsSetUp() const { return _isSetUp; }
    IAdsProvider* Provider() const { return _rewardedAds; }

private:
    engine::Routine WaitAndSetUp();
    void CompleteInitialization();

    IAdsProvider* _rewardedAds = nullptr;
    engine::Ref<engine::Component> _providerComponent;
    bool _isInitialized = false;
    bool _isSetUp = false;
    BoolCallback _onLoaded;
    BoolCallback _onBannerAvailabilityChanged;
    bool _isBannerAvailable = false;
};

}  // namespace zavik
