/*
 * Sets up one rewarded-ad provider and passes calls and results between it and the rest of the
 * program. Init starts a coroutine that waits for the services and then for the tracking answer,
 * and CompleteInitialization then adds the provider chosen in the settings to this object. Until
 * that has happened, show requests are answered with false and banner calls do nothing. The
 * provider reports back through two lambdas, which reach whatever callbacks are set at that
 * moment.
 */
#include "economy/AdsMediationManager.h"

#include "economy/AltRewardedVideo.h"
#include "economy/MediationRewardedVideo.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/AppTrackingService.h"
#include "foundation/services/Managers.h"
#include "foundation/services/ServicesInitiator.h"

namespace zavik {

void AdsMediationManager::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("AdsMediationManager: Init");
    StartCoroutine(WaitAndSetUp());
}

engine::Routine AdsMediationManager::WaitAndSetUp() {
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
    // The manager is looked up again at each check, so it may still be null when the wait begins.
    co_await engine::WaitUntil{[] {
        ServicesInitiator* services = Managers::ServicesInitiator();
        return services != nullptr && services->IsInitiated();
    }};
    co_await engine::WaitUntil{[] {
        AppTrackingService* tracking = Managers::AppTracking();
        return tracking != nullptr && tracking->IsIdfaProccessed();
    }};
    co_await engine::NextFrame{};
    CompleteInitialization();
}

void AdsMediationManager::CompleteInitialization() {
    const GameSettings* settings = Managers::Settings();
    // Without settings the mediation provider is used.
    const AdsProvider choice = settings ? settings->CurrentAdsProvider : AdsProvider::Mediation;
    engine::Log::Info("AdsMediationManager: CompleteInitialization with provider " +
                      std::to_string(static_cast<int>(choice)));
    // Set here as well, so that Init does nothing if this method has run first.
    _isInitialized = true;
    _isSetUp = true;
    if (choice == AdsProvider::Mediation) {
        auto* provider = gameObject()->AddComponent<MediationRewardedVideo>();
        // Both members refer to the same component: calls go through _rewardedAds, and
        // _providerComponent is tested before them.
        _providerComponent = provider;
        _rewardedAds = provider;
    } else if (choice == AdsProvider::None) {
        auto* provider = gameObject()->AddComponent<AltRewardedVideo>();
        _providerComponent = provider;
        _rewardedAds = provider;
    }
    // A provider value other than the two above leaves no provider, and IsReadyRewarded then stays
    // false.
    if (!_rewardedAds) return;
    // The lambdas hold this, so the provider must not call them once the manager is gone.
    _rewardedAds->Setup([this](bool success) { OnLoadedRewarded(success); },
                        [this](bool available) { OnBannerAvailabilityChanged(available); });
}

void AdsMediationManager::ShowRewardedAd(BoolCallback onFinished) {
    engine::Log::Info("AdsMediationManager: ShowRewardedAd");
    if (_isInitialized && IsReadyRewarded()) {
        _rewardedAds->Show(std::move(onFinished));
        return;
    }
    // Nothing to show: the caller hears it on the next frame instead of waiting for ever.
    if (onFinished) engine::MainThreadDispatcher::Post([onFinished] { onFinished(false); });
}

bool AdsMediationManager::IsReadyRewarded() {
    return _rewardedAds != nullptr && _providerComponent && _rewardedAds->IsReady();
}

AdState AdsMediationManager::StateRewarded() {
    engine::Log::Info(_rewardedAds ? "AdsMediationManager: StateRewarded" : "AdsMediationManager: no provider");
    // There is no failed state: a missing provider and a failed load are both reported as Loading.
    return _isInitialized && IsReadyRewarded() ? AdState::Loaded : AdState::Loading;
}

void AdsMediationManager::OnLoadedRewarded(bool success) {
    // A result that arrives before a callback is set is dropped, not repeated later.
    if (_onLoaded) _onLoaded(success);
}

void AdsMediationManager::SetRewardedAdsLoadedCallback(BoolCallback action) {
    _onLoaded = std::move(action);
}

void AdsMediationManager::OnBannerAvailabilityChanged(bool available) {
    // Stored first, so the member already has the new value when the callback runs.
    _isBannerAvailable = available;
    if (_onBannerAvailabilityChanged) _onBannerAvailabilityChanged(available);
}

void AdsMediationManager::SetBannerAvailabilityChangedCallback(BoolCallback action) {
    _onBannerAvailabilityChanged = std::move(action);
}

void AdsMediationManager::DisableBanner() {
    if (_rewardedAds && _providerComponent) _rewardedAds->DisableBanner();
}

void AdsMediationManager::ShowBanner() {
    if (_rewardedAds && _providerComponent) _rewardedAds->ShowBanner();
}

void AdsMediationManager::HideBanner() {
    if (_rewardedAds && _providerComponent) _rewardedAds->HideBanner();
}

}  // namespace zavik
