/*
 * Logs the first Init and ignores repeated calls; the consent flag is not touched here.
 */
#include "foundation/services/AppTrackingService.h"

#include "engine/core/Log.h"

namespace zavik {

void AppTrackingService::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("AppTracking Manager: Init");
}

}  // namespace zavik
