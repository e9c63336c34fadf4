// The virtual-clock scheduler and the seeded random source: the two inputs every timed test of
// the offline engine stands on.

#include "rules/SeededRandom.h"
#include "rules/VirtualClockScheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zavik {
namespace {

// Records (time, step) of every call; optional reactions schedule or cancel from inside a step.
class Recorder : public IStepTarget {
public:
    explicit Recorder(VirtualClockScheduler& s) : scheduler(s) {}
    // The clock already stands at the call's due time while a step runs, so the recorded time is
    // the moment the call was due.
    void RunStep(StepId step) override {
        calls.emplace_back(scheduler.Now(), step);
        // The delay counts from the clock inside the running step: step 1 at 1.0 puts step 9 at
        // 1.5.
        if (step == 1 && rescheduleFromStep1) scheduler.Schedule(*this, 9, 0.5);
        if (step == 2 && cancelStep3FromStep2) scheduler.Cancel(*this, 3);
    }
    // A reference, so the scheduler has to outlive its recorder. Each test declares the scheduler
    // first, and locals are destroyed in reverse order.
    VirtualClockScheduler& scheduler;
    std::vector<std::pair<double, StepId>> calls;
    bool rescheduleFromStep1 = false;
    bool cancelStep3FromStep2 = false;
};

TEST(VirtualClockScheduler, RunsCallsInDueOrderThenSchedulingOrder) {
    VirtualClockScheduler s;
    Recorder r(s);
    s.Schedule(r, 1, 2.0);
    s.Schedule(r, 2, 1.0);
    s.Schedule(r, 3, 2.0);  // same due time as step 1, made later: runs after it
    s.Schedule(r, 4, 0.0);
    // The result counts the calls that ran. A count of 4 also shows that step 4, with zero delay,
    // waited for the run instead of firing inside Schedule.
    EXPECT_EQ(s.RunUntilIdle(100), 4u);
    const std::vector<std::pair<double, StepId>> expected{{0.0, 4}, {1.0, 2}, {2.0, 1}, {2.0, 3}};
    EXPECT_EQ(r.calls, expected);
    EXPECT_DOUBLE_EQ(s.Now(), 2.0);
}

TEST(VirtualClockScheduler, AdvanceRunsOnlyWhatFallsDueAndKeepsTheClock) {
    VirtualClockScheduler s;
    Recorder r(s);
    r.rescheduleFromStep1 = true;  // step 1 at 1.0 schedules step 9 at 1.5
    s.Schedule(r, 1, 1.0);
    s.Schedule(r, 2, 3.0);
    // The window reaches from 0.0 to 2.0. Step 9 is added while the advance is under way and still
    // falls inside it at 1.5; step 2 at 3.0 stays pending.
    s.AdvanceBy(2.0);
    const std::vector<std::pair<double, StepId>> expected{{1.0, 1}, {1.5, 9}};
    EXPECT_EQ(r.calls, expected);
    // The clock ends at the requested time, not at 1.5 where the last call ran.
    EXPECT_DOUBLE_EQ(s.Now(), 2.0);
    EXPECT_EQ(s.PendingCount(), 1u);
    ASSERT_TRUE(s.NextDueTime().has_value());
    EXPECT_DOUBLE_EQ(*s.NextDueTime(), 3.0);
}

TEST(VirtualClockScheduler, CancelRemovesEveryPendingCallOfThatStepOnly) {
    VirtualClockScheduler s;
    Recorder a(s), b(s);
    s.Schedule(a, 3, 1.0);
    s.Schedule(a, 3, 2.0);
    s.Schedule(a, 4, 1.0);
    s.Schedule(b, 3, 1.0);
    // A cancel matches target and step together: both calls of step 3 on a go, while step 4 on a
    // and step 3 on b stay.
    s.Cancel(a, 3);
    EXPECT_FALSE(s.IsPending(a, 3));
    EXPECT_TRUE(s.IsPending(a, 4));
    EXPECT_TRUE(s.IsPending(b, 3));
    s.CancelAll(b);
    EXPECT_FALSE(s.IsPending(b, 3));
    s.RunUntilIdle(10);
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_TRUE(b.calls.empty());
}

TEST(VirtualClockScheduler, AStepMayCancelALaterStepWhileRunning) {
    VirtualClockScheduler s;
    Recorder r(s);
    r.cancelStep3FromStep2 = true;
    s.Schedule(r, 2, 1.0);
    // Both steps are due at 1.0 and step 2 runs first because it was scheduled first. Its cancel
    // must still reach step 3, so a run can't work from a list of due calls fixed beforehand.
    s.Schedule(r, 3, 1.0);
    s.RunUntilIdle(10);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].second, 2);
}

TEST(VirtualClockScheduler, NegativeOrNanDelayRunsNowNotInThePast) {
    VirtualClockScheduler s;
    Recorder r(s);
    // Moving the clock off zero makes a call in the past visible: an unclamped delay of -3.0 would
    // be recorded at 2.0.
    s.AdvanceTo(5.0);
    s.Schedule(r, 1, -3.0);
    // NaN compares false with every number, so a plain "less than zero" test would not catch it.
    s.Schedule(r, 2, std::numeric_limits<double>::quiet_NaN());
    s.RunUntilIdle(10);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(r.calls[0].first, 5.0);
    EXPECT_DOUBLE_EQ(r.calls[1].first, 5.0);
}

TEST(SeededRandom, SameSeedSameSequenceAndRangesHold) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        // The upper bound of a whole-number range is excluded: 0 to 35 can come out.
        const int x = a.Range(0, 36);
        EXPECT_EQ(x, b.Range(0, 36));
        differs = differs || x != c.Range(0, 36);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 36);
        const double r = a.Range(1.0, 1.4);
        EXPECT_EQ(r, b.Range(1.0, 1.4));
        // The value is dropped, but the draw keeps c making the same calls as a and b, so that
        // only the seed sets them apart.
        c.Range(1.0, 1.4);
        EXPECT_GE(r, 1.0);
        EXPECT_LE(r, 1.4);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range
    // With the bounds reversed the first argument comes back.
    EXPECT_EQ(a.Range(7, 3), 7);
}

TEST(SeededRandom, EveryValueOfASmallRangeIsDrawnAboutEquallyOften) {
    SeededRandom r(7);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) ++counts[r.Range(0, 3)];
    // 30000 draws over three values give about 10000 each. The standard deviation is about 82, so
    // a margin of 600 is wide, and the fixed seed repeats the same counts on every run.
    for (int c : counts) {
        EXPECT_GT(c, 9400);
        EXPECT_LT(c, 10600);
    }
}

}  // namespace
}  // namespace zavik
