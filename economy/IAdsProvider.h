// One advert provider behind the advert manager: rewarded videos and the top banner.
#pragma once

#include <functional>

namespace zavik {

class IAdsProvider {
public:
    using BoolCallback = std::function<void(bool)>;

    virtual ~IAdsProvider() = default;
    // onLoaded(true/false) when a rewarded advert becomes available or unavailable;
    // onBannerAvailabilityChanged(true/false) when a banner has loaded or failed to load.
    virtual void Setup(BoolCallback onLoaded, BoolCallback onBannerAvailabilityChanged) = 0;
    // onFinished(true) when the advert earned its reward, onFinished(false) when it failed to show
    // or was closed.
    virtual void Show(BoolCallback onFinished) = 0;
    virtual bool IsReady() = 0;
    virtual void DisableBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

enum class AdState { Loading = 0, Loaded = 1, Showing = 2, Unloaded = 3 };

}  // namespace zavik
