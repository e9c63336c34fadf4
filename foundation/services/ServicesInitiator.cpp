#include "foundation/services/ServicesInitiator.h"

#include "engine/core/Log.h"

namespace zavik {

void ServicesInitiator::Awake() {
    RegisterInvoke("OnServicesInitialized", [this] { OnServicesInitialized(); });
}

void ServicesInitiator::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("ServicesInitiator: initializing services, environment " + environment);
    // The asynchronous start answers on a later frame, as a real service would.
    Invoke("OnServicesInitialized", 0.0f);
}

void ServicesInitiator::OnServicesInitialized() {
    engine::Log::Info("ServicesInitiator: services initialized");
    _isInitiated = true;
}

}  // namespace zavik
