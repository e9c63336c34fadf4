// Keeps the guest profiles of the device keychain in step with the signed-in account. Until the
// account subsystem exists only its start-up runs: the subscription to sign-in, 0.1 s after Init.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class SyncKeychain : public engine::Behaviour {
public:
    static const char* ClassName() { return "SyncKeychain"; }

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
