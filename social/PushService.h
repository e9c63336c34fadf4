// Push messaging: the device token and the messages with a notification record. It waits for the
// crash-reporting service and the engine's online services before it finishes its start-up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"

namespace zavik {

class PushService : public engine::Behaviour {
public:
    static const char* ClassName() { return "PushService"; }

    virtual void Init();
    bool HandlersRegistered() const { return _handlersRegistered; }
    bool IsStarted() const { return _isStarted; }

private:
    void OnCrashReportingReady();
    engine::Routine WaitAndStart();

    bool _isInitialized = false;
    bool _handlersRegistered = false;
    bool _isStarted = false;
    engine::Connection _readySubscription;
};

}  // namespace zavik
