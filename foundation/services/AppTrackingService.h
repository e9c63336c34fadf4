// The tracking-consent flag that the advert service waits for. No consent prompt exists on this
// platform, so consent handling is done as soon as the component exists.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class AppTrackingService : public engine::Behaviour {
public:
    static const char* ClassName() { return "AppTrackingService"; }

    virtual void Init();
    bool IsIdfaProccessed() const { return _isIdfaProccessed; }

protected:
    void Awake() override { _isIdfaProccessed = true; }
    void Start() override { _isIdfaProccessed = true; }

private:
    bool _isInitialized = false;
    bool _isIdfaProccessed = true;
};

}  // namespace zavik
