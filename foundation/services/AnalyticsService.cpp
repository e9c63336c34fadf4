/*
 * Starts a single wait for the online services: Init sets the waiting flag and the routine clears
 * it once the initiator reports that it is done.
 */
#include "foundation/services/AnalyticsService.h"

#include "engine/core/Log.h"
#include "foundation/services/Managers.h"
#include "foundation/services/ServicesInitiator.h"

namespace zavik {

void AnalyticsService::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("Analytics Manager Init");
    _waiting = true;
    StartCoroutine(WaitForServices());
}

engine::Routine AnalyticsService::WaitForServices() {
    co_await engine::WaitUntil{[] {
        // Looked up again at each poll; a missing initiator counts as not ready, so the wait goes
        // on.
        ServicesInitiator* services = Managers::ServicesInitiator();
        return services != nullptr && services->IsInitiated();
    }};
    _waiting = false;
}

}  // namespace zavik
