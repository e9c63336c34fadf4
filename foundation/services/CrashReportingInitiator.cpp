/*
 * Reports readiness through a scheduled call, so Init returns before the event is raised and its
 * caller can still subscribe.
 */
#include "foundation/services/CrashReportingInitiator.h"

#include "engine/core/Log.h"

namespace zavik {

void CrashReportingInitiator::Awake() {
    RegisterInvoke("OnDependencyStatus", [this] { OnDependencyStatus(); });
}

void CrashReportingInitiator::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("CrashReporting: checking dependencies");
    Invoke("OnDependencyStatus", 0.0f);
}

void CrashReportingInitiator::OnDependencyStatus() {
    // Set before the event, so a subscriber that asks IsReady gets true.
    _isReady = true;
    engine::Log::Info("CrashReporting: ready");
    OnReady.Invoke();
}

}  // namespace zavik
