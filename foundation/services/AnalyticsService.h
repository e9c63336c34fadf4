// The analytics event hooks. They send nothing in this build; the service only waits for the
// engine's online services to start, as the real analytics would.
#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace zavik {

class AnalyticsService : public engine::Behaviour {
public:
    static const char* ClassName() { return "AnalyticsService"; }

    virtual void Init();
    bool IsWaitingForServices() const { return _waiting; }

    void SendNicknameEnteredEvent() {}
    void SendNicknameNotEnteredEvent() {}
    void SendSignUpNicknameErrorEvent() {}
    void SendStartRankedGameEvent() {}
    void SendStartSingleplayerEvent() {}
    void SendCreateTableEvent() {}
    void SendJoinTableEvent() {}
    void SendBoostersOpenedEvent() {}
    void SendHallOfFameOpenedEvent() {}

private:
    engine::Routine WaitForServices();

    bool _isInitialized = false;
    bool _waiting = false;
};

}  // namespace zavik
