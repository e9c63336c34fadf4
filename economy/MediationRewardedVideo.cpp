/*
 * Passes requests to the advert service and turns the notices it sends back into the callbacks
 * given to Setup and Show. Setup schedules InitWithDelay, which subscribes and then starts the
 * service; the Initialized notice sets the flag that Show, IsReady and pausing depend on. A shown
 * video is answered later, through OnNotice and Finish. The music volume is saved when a video
 * opens and restored when it closes.
 */
#include "economy/MediationRewardedVideo.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/device/AdvertService.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"

namespace zavik {

namespace {

void AnswerNextFrame(const IAdsProvider::BoolCallback& onFinished, bool value) {
    if (!onFinished) return;
    // The posted task holds its own copy of the callback, so the answer still reaches its caller
    // if another Show replaces _onFinished in the meantime. Posting also lets Show return before
    // the caller hears back.
    engine::MainThreadDispatcher::Post([onFinished, value] { onFinished(value); });
}

}  // namespace

void MediationRewardedVideo::Awake() {
    RegisterInvoke("InitWithDelay", [this] { InitWithDelay(); });
}

void MediationRewardedVideo::Setup(BoolCallback onLoaded, BoolCallback onBannerAvailabilityChanged) {
    _onLoaded = std::move(onLoaded);
    _onBannerAvailabilityChanged = std::move(onBannerAvailabilityChanged);
    Invoke("InitWithDelay", kInitDelay);
}

void MediationRewardedVideo::InitWithDelay() {
    engine::AdvertService& service = engine::AdvertService::Current();
    // Subscribing comes before Initialize, so that an Initialized notice sent during that call is
    // not missed; without it _isInitiated would stay false and no video would be shown.
    _events = service.Events.Subscribe([this](const engine::AdvertNotice& notice) { OnNotice(notice); });
    const GameSettings* settings = Managers::Settings();
    // Without loaded settings the key comes from a default-built GameSettings.
    service.Initialize(settings ? settings->AdsAppKey : GameSettings().AdsAppKey);
}

bool MediationRewardedVideo::IsReady() {
    return _isInitiated && engine::AdvertService::Current().IsRewardedVideoAvailable();
}

void MediationRewardedVideo::Show(BoolCallback onFinished) {
    // Before the service is up the refusal goes straight to this caller, and the callback and
    // claim of an earlier Show stay as they were.
    if (!_isInitiated) {
        AnswerNextFrame(onFinished, false);
        return;
    }
    // A fresh claim for this advert: its first reward report answers true, later ones nothing.
    auto claimed = std::make_shared<bool>(false);
    _rewardClaimed = claimed;
    // Only true is limited by the claim; false passes through each time. A video that earns its
    // reward and then closes therefore answers true and later false, and the caller must not take
    // that false as cancelling the reward.
    _onFinished = [onFinished, claimed](bool success) {
        if (success) {
            if (*claimed) return;
            *claimed = true;
        }
        if (onFinished) onFinished(success);
    };
    engine::AdvertService& service = engine::AdvertService::Current();
    if (service.IsRewardedVideoAvailable()) {
        service.ShowRewardedVideo();
    } else {
        engine::Log::Info("MediationRewardedVideo: no rewarded video to show");
        AnswerNextFrame(_onFinished, false);
    }
}

void MediationRewardedVideo::Finish(bool success) {
    // The callback stays in place after it is called, because the reward and the close arrive as
    // separate notices and both go through here.
    if (_onFinished) _onFinished(success);
}

void MediationRewardedVideo::LoadBanner() {
    // If DisableBanner ran before the service was ready, this check keeps the Initialized notice
    // from loading a banner after all. Nothing in this class clears the flag again.
    if (_bannerDisabled) return;
    engine::AdvertService& service = engine::AdvertService::Current();
    service.LoadBanner();
    service.HideBanner();
}

void MediationRewardedVideo::DisableBanner() {
    _bannerDisabled = true;
    engine::AdvertService::Current().DestroyBanner();
}

void MediationRewardedVideo::ShowBanner() {
    engine::AdvertService::Current().DisplayBanner();
}

void MediationRewardedVideo::HideBanner() {
    engine::AdvertService::Current().HideBanner();
}

void MediationRewardedVideo::OnApplicationPause(bool paused) {
    if (_isInitiated) engine::AdvertService::Current().SetPaused(paused);
}

void MediationRewardedVideo::OnNotice(const engine::AdvertNotice& notice) {
    using engine::AdvertEvent;
    AudioService* audio = Managers::Audio();
    switch (notice.Event) {
        case AdvertEvent::Initialized:
            _isInitiated = true;
            LoadBanner();
            break;
        case AdvertEvent::RewardedShowFailed: Finish(false); break;
        case AdvertEvent::RewardedOpened:
            if (audio) {
                // The volume must be read before it is set to 0, or closing the video would
                // restore silence.
                _musicBeforeOpen = audio->MusicVolume();
                audio->SetMusicVolume(0);
            }
            break;
        case AdvertEvent::RewardedClosed:
            Finish(false);
            if (audio) audio->SetMusicVolume(_musicBeforeOpen);
            break;
        case AdvertEvent::Rewarded: Finish(true); break;
        case AdvertEvent::RewardedAvailable:
            engine::Log::Info("MediationRewardedVideo: rewarded video available");
            if (_onLoaded) _onLoaded(true);
            break;
        case AdvertEvent::RewardedUnavailable:
        case AdvertEvent::RewardedLoadFailed:
            engine::Log::Info(std::string("MediationRewardedVideo: ") + engine::ToString(notice.Event));
            if (_onLoaded) _onLoaded(false);
            break;
        case AdvertEvent::BannerLoaded:
            engine::Log::Info("MediationRewardedVideo: banner loaded " + notice.Info);
            if (_onBannerAvailabilityChanged) _onBannerAvailabilityChanged(true);
            break;
        case AdvertEvent::BannerLoadFailed:
            engine::Log::Info("MediationRewardedVideo: banner load failed " + notice.Info);
            if (_onBannerAvailabilityChanged) _onBannerAvailabilityChanged(false);
            break;
        case AdvertEvent::RewardedClicked:
        case AdvertEvent::RewardedReady:
        case AdvertEvent::BannerClicked:
        case AdvertEvent::BannerScreenPresented:
        case AdvertEvent::BannerScreenDismissed:
        case AdvertEvent::BannerLeftApplication:
            engine::Log::Info(std::string("MediationRewardedVideo: ") + engine::ToString(notice.Event) + " " +
                              notice.Info);
            break;
    }
}

}  // namespace zavik
