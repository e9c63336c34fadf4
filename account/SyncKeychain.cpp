#include "account/SyncKeychain.h"

#include "account/AuthController.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"

namespace zavik {

void SyncKeychain::Awake() {
    RegisterInvoke("Subscribe", [this] { Subscribe(); });
}

void SyncKeychain::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("SyncKeychain Manager Init");
    Invoke("Subscribe", 0.1f);
}

void SyncKeychain::Subscribe() {
    if (AuthController* auth = Managers::Auth())
        _subscription = auth->PassedAuthorization.Subscribe(
            [this](const HttpResponseResult& result) { OnPassedAuthorization(result); });
}

void SyncKeychain::OnPassedAuthorization(const HttpResponseResult&) {
    // No guest profiles are kept here: nothing to bring in step.
}

}  // namespace zavik
