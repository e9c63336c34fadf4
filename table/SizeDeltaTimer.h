// The search panel's countdown: a bar whose size runs from SizeDeltaStart down to SizeDeltaEnd
// over the search time. Counted against the clock's UTC, like FilledTimer.
#pragma once

#include "engine/core/Math.h"
#include "table/FilledTimer.h"

namespace zavik {

class SizeDeltaTimer : public engine::Behaviour {
public:
    static const char* ClassName() { return "SizeDeltaTimer"; }

    void Init();
    void Show();
    void Run(TimeSpan duration) { Run(duration, duration); }
    void Run(TimeSpan duration, TimeSpan timeLeft);
    void Stop();
    bool IsRunned() const { return _isRunned; }

    engine::Ref<engine::Image> TimerImage;
    engine::Vec2 SizeDeltaEnd{0, 0};
    engine::Vec2 SizeDeltaStart{100, 10};

private:
    engine::Routine UpdateTimer();
    void StopRoutine();

    engine::Clock::TimePoint _endTime{};
    TimeSpan _duration{};
    bool _isRunned = false;
    engine::RoutineHandle _routine{};
};

}  // namespace zavik
