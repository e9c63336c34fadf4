// The seats' turn timers: a ring whose fill runs down from the share of the turn still left to 0,
// with a front ring that stays transparent for the first two thirds of the turn and then becomes
// opaque. Counted against the clock's UTC (the virtual clock in tests), not game time.
#pragma once

#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
}

namespace zavik {

using TimeSpan = std::chrono::duration<double>;

class FilledTimer : public engine::Behaviour {
public:
    static const char* ClassName() { return "FilledTimer"; }

    // Both rings hidden.
    void Init();
    // Both rings full, not counting.
    void Show();
    void Run(TimeSpan duration) { Run(duration, duration); }
    // Counts down from `timeLeft` of a turn of `duration`; restarts a running timer.
    void Run(TimeSpan duration, TimeSpan timeLeft);
    void Stop();
    bool IsRunned() const { return _isRunned; }

    // The front ring's alpha at the share `x` of the turn that has passed.
    static float FrontAlpha(float x) { return x < 0.666f ? 0.0f : (x - 0.666f) * 3; }

    engine::Ref<engine::Image> BackgroundFilledImage;
    engine::Ref<engine::Image> FrontFilledImage;

private:
    engine::Routine UpdateTimer();
    void StopRoutine();

    engine::Clock::TimePoint _endTime{};
    TimeSpan _duration{};
    bool _isRunned = false;
    engine::RoutineHandle _routine{};
};

}  // namespace zavik
