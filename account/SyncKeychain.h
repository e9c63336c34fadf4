// The keychain slot of the service holder: 0.1 s after Init it subscribes to the sign-in
// controller's passed authorizations. It keeps no guest profiles, so a sign-in changes nothing.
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

}  // namespace zavik
