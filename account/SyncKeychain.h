// The keychain service of the service holder: it mirrors every passed guest session into a guest
// profile of the device keychain, so the guest can come back after the local data is wiped. A
// session whose uuid already has a profile adds nothing; a new uuid gets a new entry, which
// becomes the current profile. It subscribes 0.1 s after Init and stays subscribed for the run.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class SyncKeychain : public engine::Behaviour {
public:
    static const char* ClassName() { return "SyncKeychain"; }
    static constexpr int kKeyLength = 8;

    virtual void Init();
    bool IsSubscribed() const { return _subscription.Connected(); }

    // Brings the keychain in step with a passed session reply.
    void TrySync(const HttpResponseResult& result);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();

    bool _isInitialized = false;
    engine::Connection _subscription;
};

}  // namespace zavik
