/*
 * Starts push messaging once, along two independent paths. Init subscribes to the crash-reporting
 * service's ready event, which marks the handlers as registered, and launches a coroutine that
 * sets the started flag after both services are ready.
 */
#include "social/PushService.h"

#include "engine/core/Log.h"
#include "foundation/services/CrashReportingInitiator.h"
#include "foundation/services/Managers.h"
#include "foundation/services/ServicesInitiator.h"

namespace zavik {

void PushService::Init() {
    // A repeated call would start a second coroutine and replace the subscription.
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("PushManager: Init");
    if (CrashReportingInitiator* crash = Managers::CrashReporting())
        _readySubscription = crash->OnReady.Subscribe([this] { OnCrashReportingReady(); });
    StartCoroutine(WaitAndStart());
}

void PushService::OnCrashReportingReady() {
    // No push provider exists on this platform: there is no device token or message to handle.
    _handlersRegistered = true;
}

engine::Routine PushService::WaitAndStart() {
    // The service is looked up again on each check, so it may appear after Init.
    co_await engine::WaitUntil{[] {
        CrashReportingInitiator* crash = Managers::CrashReporting();
        return crash != nullptr && crash->IsReady();
    }};
    co_await engine::WaitUntil{[] {
        ServicesInitiator* services = Managers::ServicesInitiator();
        return services != nullptr && services->IsInitiated();
    }};
    _isStarted = true;
}

}  // namespace zavik
