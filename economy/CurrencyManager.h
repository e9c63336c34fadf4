// Refreshes the coin, chip and gem balances from the backend and raises one change event per
// currency. Until the economy subsystem exists only its start-up runs: the subscription to
// sign-in, 0.5 s after Init.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class CurrencyManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyManager"; }

    virtual void Init();
    bool IsSubscribed() const { return _subscription.Connected(); }

protected:
    void Awake() override;

private:
    void Subscribe();
    void OnPassedAuthorization(const HttpResponseResult& result);

    bool _isInitialized = false;
    engine::Connection _subscription;
};

} // namespace zavik
