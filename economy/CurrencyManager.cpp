#include "economy/CurrencyManager.h"

#include "account/AuthController.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"

namespace zavik {

void CurrencyManager::Awake() {
    RegisterInvoke("Subscribe", [this] { Subscribe(); });
}

void CurrencyManager::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("Currency Manager Init");
    Invoke("Subscribe", 0.5f);
}

void CurrencyManager::Subscribe() {
    if (AuthController* auth = Managers::Auth())
        _subscription = auth->PassedAuthorization.Subscribe(
            [this](const HttpResponseResult& result) { OnPassedAuthorization(result); });
}

void CurrencyManager::OnPassedAuthorization(const HttpResponseResult&) {
    // No balances are kept here: nothing to refresh.
}

}  // namespace zavik
