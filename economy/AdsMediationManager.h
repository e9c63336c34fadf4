// The advert service: a top banner and rewarded video through the provider the build settings
// choose. It waits for the engine's online services and the tracking consent before its set-up.
#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace zavik {

class AdsMediationManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "AdsMediationManager"; }

    virtual void Init();
    bool IsSetUp() const { return _isSetUp; }
    int Provider() const { return _provider; }

private:
    engine::Routine WaitAndSetUp();

    bool _isInitialized = false;
    bool _isSetUp = false;
    int _provider = 0;
};

}  // namespace zavik
