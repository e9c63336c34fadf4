/*
 * Answers advert calls from settings the test chooses, queuing notices with Post so that they
 * arrive after the call has returned. A shown video either plays its script at once or goes to
 * Presenter, whose owner then has to call PlayScript for the answers to come. The banner must be
 * loaded before it can be displayed, and destroying it is final.
 */
#include "engine/device/FakeAdvertService.h"

namespace engine {

// The flag changes at once but the notice waits for the next drain, so IsRewardedVideoAvailable
// can be ahead of the event.
void FakeAdvertService::SetAvailable(bool available) {
    _available = available;
    Post(available ? AdvertEvent::RewardedAvailable : AdvertEvent::RewardedUnavailable);
}

void FakeAdvertService::Initialize(const std::string& appKey) {
    _appKey = appKey;
    _initialized = true;
    Post(AdvertEvent::Initialized);
}

// Availability is not checked here: a show is counted and played even while no video is available.
void FakeAdvertService::ShowRewardedVideo() {
    ++_shows;
    if (Presenter)
        Presenter();
    else
        PlayScript();
}

void FakeAdvertService::PlayScript() {
    switch (Script) {
        case ShowScript::Normal:
            Post(AdvertEvent::RewardedOpened);
            Post(AdvertEvent::Rewarded);
            Post(AdvertEvent::RewardedClosed);
            break;
        case ShowScript::Skipped:
            Post(AdvertEvent::RewardedOpened);
            Post(AdvertEvent::RewardedClosed);
            break;
        case ShowScript::Failed: Post(AdvertEvent::RewardedShowFailed, "scripted failure"); break;
        case ShowScript::RewardAfterClose:
            Post(AdvertEvent::RewardedOpened);
            Post(AdvertEvent::RewardedClosed);
            Post(AdvertEvent::Rewarded);
            break;
        case ShowScript::RewardedTwice:
            Post(AdvertEvent::RewardedOpened);
            Post(AdvertEvent::Rewarded);
            Post(AdvertEvent::Rewarded);
            Post(AdvertEvent::RewardedClosed);
            break;
        case ShowScript::NoAnswer: break;
    }
}

void FakeAdvertService::LoadBanner() {
    ++_bannerLoadsAsked;
    // After DestroyBanner a load is still counted but gets no answer.
    if (_bannerDestroyed) return;
    if (BannerLoads) {
        _bannerLoaded = true;
        Post(AdvertEvent::BannerLoaded, "fake banner");
    } else {
        Post(AdvertEvent::BannerLoadFailed, "scripted failure");
    }
}

void FakeAdvertService::DisplayBanner() {
    // LoadBanner sets the loaded flag itself, so displaying works even before the BannerLoaded
    // notice arrives.
    if (_bannerLoaded && !_bannerDestroyed) _bannerVisible = true;
}

// The banner stays loaded, so DisplayBanner can show it again without another load.
void FakeAdvertService::HideBanner() {
    _bannerVisible = false;
}

void FakeAdvertService::DestroyBanner() {
    _bannerDestroyed = true;
    _bannerLoaded = false;
    _bannerVisible = false;
}

}  // namespace engine
