// The second advert provider of the settings: it offers nothing. No advert is ever ready, Show
// answers false on the next frame, and the banner operations do nothing.
#pragma once

#include <mutex>

#include "economy/IAdsProvider.h"
#include "engine/core/Component.h"

namespace zavik {

class AltRewardedVideo : public engine::Behaviour, public IAdsProvider {
public:
    static const char* ClassName() { return "AltRewardedVideo"; }

    void Setup(BoolCallback onLoaded, BoolCallback onBannerAvailabilityChanged) override;
    void Show(BoolCallback onFinished) override;
    bool IsReady() override { return false; }
    void DisableBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}

    void OnLoadCompleted();
    int GetVideoStyleSlotId() const;

private:
    BoolCallback _onLoaded;
    BoolCallback _onFinished;
    std::mutex _syncRoot;
    bool _isReady = false;
};

}  // namespace zavik
