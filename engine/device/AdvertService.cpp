/*
 * Holds the process-wide advert service and delivers its events to listeners. Current() hands out
 * the installed service, or creates a fallback that offers no adverts, so callers need no null
 * check. Services report through Post, which queues the notice on the main thread dispatcher,
 * where Events is then raised.
 */
#include "engine/device/AdvertService.h"

#include "engine/core/Dispatcher.h"

namespace engine {

namespace {

// Initialization and banner loads still answer with an event, so code waiting for a result is not
// left hanging. ShowRewardedVideo posts nothing, so callers need to ask IsRewardedVideoAvailable
// first.
class UnavailableAdvertService : public AdvertService {
public:
    void Initialize(const std::string&) override { Post(AdvertEvent::Initialized); }
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo() override {}
    void LoadBanner() override { Post(AdvertEvent::BannerLoadFailed, "no advert network on this platform"); }
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void SetPaused(bool) override {}
};

std::shared_ptr<AdvertService>& Slot() {
    // A function-local static is built on first use, so the slot works even when called during
    // static initialization.
    static std::shared_ptr<AdvertService> service;
    return service;
}

}  // namespace

const char* ToString(AdvertEvent event) {
    switch (event) {
        case AdvertEvent::Initialized: return "Initialized";
        case AdvertEvent::RewardedShowFailed: return "RewardedShowFailed";
        case AdvertEvent::RewardedOpened: return "RewardedOpened";
        case AdvertEvent::RewardedClosed: return "RewardedClosed";
        case AdvertEvent::Rewarded: return "Rewarded";
        case AdvertEvent::RewardedAvailable: return "RewardedAvailable";
        case AdvertEvent::RewardedUnavailable: return "RewardedUnavailable";
        case AdvertEvent::RewardedLoadFailed: return "RewardedLoadFailed";
        case AdvertEvent::RewardedClicked: return "RewardedClicked";
        case AdvertEvent::RewardedReady: return "RewardedReady";
        case AdvertEvent::BannerLoaded: return "BannerLoaded";
        case AdvertEvent::BannerLoadFailed: return "BannerLoadFailed";
        case AdvertEvent::BannerClicked: return "BannerClicked";
        case AdvertEvent::BannerScreenPresented: return "BannerScreenPresented";
        case AdvertEvent::BannerScreenDismissed: return "BannerScreenDismissed";
        case AdvertEvent::BannerLeftApplication: return "BannerLeftApplication";
    }
    return "?";
}

AdvertService& AdvertService::Current() {
    if (!Slot()) Slot() = std::make_shared<UnavailableAdvertService>();
    return *Slot();
}

void AdvertService::SetCurrent(std::shared_ptr<AdvertService> service) {
    // A null service brings the fallback back at the next Current() call. References taken earlier
    // may dangle, as the slot can be the last owner of the old service.
    Slot() = std::move(service);
}

void AdvertService::Post(AdvertEvent event, std::string info) {
    // The queued call holds a raw this, so it carries a weak copy of the token and checks it
    // before touching Events, in case the service has gone by then.
    std::weak_ptr<bool> alive = _alive;
    MainThreadDispatcher::Post([this, alive, event, info = std::move(info)] {
        if (alive.expired()) return;
        Events.Invoke(AdvertNotice{event, info});
    });
}

}  // namespace engine
