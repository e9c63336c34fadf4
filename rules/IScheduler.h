#pragma once
// Delayed calls of a rules component's own steps, by step number: the offline match engine paces
// a match with them (deal, start of a round, bot moves, end of a round, late delivery). In the
// client the engine layer's delayed calls stand behind it; the simulator, the local server and
// the tests use the virtual-clock scheduler.

#include <cstdint>

namespace zavik {

using StepId = int;

// Whoever owns steps: called back with the step number when a delayed call falls due.
class IStepTarget {
public:
    virtual ~IStepTarget() = default;
    virtual void RunStep(StepId step) = 0;
};

class IScheduler {
public:
    virtual ~IScheduler() = default;

    // Calls target.RunStep(step) once, delaySeconds of game time from now. Several pending calls
    // of the same step may exist; calls due at the same time run in the order they were made.
    virtual void Schedule(IStepTarget& target, StepId step, double delaySeconds) = 0;

    // Cancels every pending call of that step of that target.
    virtual void Cancel(IStepTarget& target, StepId step) = 0;

    // Cancels every pending call of the target.
    virtual void CancelAll(IStepTarget& target) = 0;

    // Whether a call of that step of that target is pending.
    virtual bool IsPending(const IStepTarget& target, StepId step) const = 0;

    // The scheduler's clock in seconds of game time.
    virtual double Now() const = 0;
};

}  // namespace zavik
