#pragma once
// A scriptable advert service for tests and the developer window: whether a video is available,
// what a shown video does (ShowScript), and whether banner loads succeed. It counts what it was
// asked and keeps the banner's state so callers can be checked.

#include <functional>
#include <string>

#include "engine/device/AdvertService.h"

namespace engine {

class FakeAdvertService : public AdvertService {
public:
    enum class ShowScript {
        Normal,            // opened, rewarded, closed
        Skipped,           // opened, closed
        Failed,            // show failed
        RewardAfterClose,  // opened, closed, rewarded
        RewardedTwice,     // opened, rewarded, rewarded, closed
        NoAnswer,          // nothing at all
    };

    ShowScript Script = ShowScript::Normal;
    bool BannerLoads = true;
    // When set, a shown video is handed to it (the developer window plays a placeholder) and the
    // script's answers wait for PlayScript.
    std::function<void()> Presenter;

    // Tells what the script says a shown video did.
    void PlayScript();

    // Sets the availability and tells it (RewardedAvailable or RewardedUnavailable).
    void SetAvailable(bool available);

    void Initialize(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return _available; }
    void ShowRewardedVideo() override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SetPaused(bool paused) override { _paused = paused; }
    bool IsBannerShown() const override { return _bannerVisible; }

    bool IsInitialized() const { return _initialized; }
    const std::string& AppKey() const { return _appKey; }
    int Shows() const { return _shows; }
    int BannerLoadsAsked() const { return _bannerLoadsAsked; }
    bool BannerLoaded() const { return _bannerLoaded; }
    bool BannerVisible() const { return _bannerVisible; }
    bool BannerDestroyed() const { return _bannerDestroyed; }
    bool Paused() const { return _paused; }

private:
    bool _available = false;
    bool _initialized = false;
    std::string _appKey;
    int _shows = 0;
    int _bannerLoadsAsked = 0;
    bool _bannerLoaded = false;
    bool _bannerVisible = false;
    bool _bannerDestroyed = false;
    bool _paused = false;
};

}  // namespace engine
