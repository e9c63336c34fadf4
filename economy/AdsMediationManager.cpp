#include "economy/AdsMediationManager.h"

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
    co_await engine::WaitUntil{[] {
        ServicesInitiator* services = Managers::ServicesInitiator();
        return services != nullptr && services->IsInitiated();
    }};
    co_await engine::WaitUntil{[] {
        AppTrackingService* tracking = Managers::AppTracking();
        return tracking != nullptr && tracking->IsIdfaProccessed();
    }};
    const GameSettings* settings = Managers::Settings();
    _provider = settings ? static_cast<int>(settings->CurrentAdsProvider) : 0;
    _isSetUp = true;
    engine::Log::Info("AdsMediationManager: set up with provider " + std::to_string(_provider));
}

}  // namespace zavik
