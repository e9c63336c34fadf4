#pragma once
// A scheduler on a clock that only moves when told to: tests, the simulator and the local server
// step it, so "2.5 s after the last move" is exact and a match of minutes runs in microseconds.
// Pending calls live in a small binary heap ordered by due time, then by the order they were made.

#include "rules/IScheduler.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zavik {

class VirtualClockScheduler final : public IScheduler {
public:
    void Schedule(IStepTarget& target, StepId step, double delaySeconds) override;
    void Cancel(IStepTarget& target, StepId step) override;
    void CancelAll(IStepTarget& target) override;
    bool IsPending(const IStepTarget& target, StepId step) const override;
    double Now() const override { return _now; }

    // Moves the clock to the earliest pending call and runs it; false (clock unchanged) when
    // nothing is pending.
    bool RunNext();

    // Runs every call due up to now + seconds, in order, then leaves the clock at that time.
    // Calls scheduled by those calls run too when they fall due inside the interval.
    void AdvanceBy(double seconds);
    void AdvanceTo(double time);

    // Runs pending calls until none is left or maxCalls have run; returns how many ran.
    std::size_t RunUntilIdle(std::size_t maxCalls);

    std::size_t PendingCount() const { return _heap.size(); }
    std::optional<double> NextDueTime() const;

    // The due time of the earliest pending call of that step of that target.
    std::optional<double> DueTime(const IStepTarget& target, StepId step) const;

    // Drops every pending call and sets the clock back to zero.
    void Reset();

private:
    struct Entry {
        double due;
        uint64_t order;
        IStepTarget* target;
        StepId step;
    };
    static bool Later(const Entry& a, const Entry& b);
    // Moves the hole at `hole` up (or down) until `entry` fits there, and puts it there.
    // `entry` must not be an element of the heap.
    void SiftUp(std::size_t hole, const Entry& entry);
    void SiftDown(std::size_t hole, const Entry& entry);
    void PopAndRun();

    std::vector<Entry> _heap;
    double _now = 0;
    uint64_t _nextOrder = 0;
};

}  // namespace zavik
