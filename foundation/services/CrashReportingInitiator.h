// Starts the crash-reporting service; push messaging waits for it to be ready. No crash
// reporter exists on this platform: the dependency check is a stand-in that answers
// "available" on the next frame, after which the service counts as ready.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class CrashReportingInitiator : public engine::Behaviour {
public:
    static const char* ClassName() { return "CrashReportingInitiator"; }

    virtual void Init();
    bool IsReady() const { return _isReady; }

    engine::Event<> OnReady;

protected:
    void Awake() override;

private:
    void OnDependencyStatus();

    bool _isInitialized = false;
    bool _isReady = false;
};

}  // namespace zavik
