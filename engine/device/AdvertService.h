#pragma once
// The device's advert mediation service: rewarded videos and a banner at the top of the screen.
// The service answers through Events, always on the main thread and never from inside the call
// that caused the answer (answers are posted and arrive with the next frame's drain).
//
// A desktop has no advert network: the production service completes its initialisation, never
// has a video to show and fails every banner load. Tests and the developer window put the
// scriptable FakeAdvertService in place.

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class AdvertEvent {
    Initialized,
    RewardedShowFailed,
    RewardedOpened,
    RewardedClosed,
    Rewarded,
    RewardedAvailable,
    RewardedUnavailable,
    RewardedLoadFailed,
    RewardedClicked,
    RewardedReady,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerScreenPresented,
    BannerScreenDismissed,
    BannerLeftApplication,
};

const char* ToString(AdvertEvent event);

struct AdvertNotice {
    AdvertEvent Event = AdvertEvent::Initialized;
    // The advert's or the error's description, for the log.
    std::string Info;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;

    Event<const AdvertNotice&> Events;

    // Starts the service for rewarded video and the banner; answers Initialized.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video; what follows is told through Events.
    virtual void ShowRewardedVideo() = 0;
    // Loads a banner of the standard size at the top of the screen; answers BannerLoaded or
    // BannerLoadFailed.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void SetPaused(bool paused) = 0;
    // Whether a banner is on screen now (the developer window draws the fake's).
    virtual bool IsBannerShown() const { return false; }

    static AdvertService& Current();
    // Replaces the service (tests, the developer window); nullptr restores the unavailable one.
    static void SetCurrent(std::shared_ptr<AdvertService> service);

protected:
    // Raises the notice with the next frame's drain, unless this service is gone by then.
    void Post(AdvertEvent event, std::string info = {});

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    AdvertService() = default;
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;
};

}  // namespace engine
