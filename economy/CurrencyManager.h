// The currency slot of the service holder: 0.5 s after Init it subscribes to the sign-in
// controller's passed authorizations. It keeps no balances and raises no events: a sign-in
// changes nothing here.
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

}  // namespace zavik
