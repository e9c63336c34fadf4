// Tween and sequence timelines on the virtual clock: values at given times, start values read at
// the start, callback moments forwards and backwards, loops, speed, pause, goto and kill.

#include <gtest/gtest.h>

#include "tween_fixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
namespace Tweens = engine::Tweens;
using Journal = std::vector<std::string>;

namespace tweentest {
namespace {

TEST_F(TweenTest, TweenerValuesAtTimesThenCompletesAndDies) {
    float x = 0;
    int completes = 0;
    // Linear drives x from the value it holds to 10 at a constant rate, so a quarter of the second
    // gives 2.5.
    Tween t = Linear(x, 10, 1.0f).OnComplete([&] { ++completes; });
    EXPECT_EQ(x, 0);  // nothing moves before the first frame
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_TRUE(t.IsPlaying());
    Step(0.5f);  // overshooting the end clamps to it
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // One more frame after the end shows that a finished tween is gone from the manager and cannot
    // report completion twice.
    Step(0.25f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float x = 0;
    // The getter supplies the start value and the setter receives each result. With no SetEase the
    // curve is 1 - (1 - t)^2, so t = 0.5 gives 0.75 where a linear tween would give 0.5.
    Tweens::To([&] { return x; }, [&](const float& v) { x = v; }, 1, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float x = 0;
    // 0.75 s have passed by the last check, 0.5 of them delay, so the tween is a quarter of the
    // way from 6 to 10: 6 + 4 * 0.25 = 7. A start value read at creation would give 2.5.
    Linear(x, 10, 1.0f).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(x, 0);
    x = 6;       // moved by someone else before the tween starts
    Step(0.5f);  // 0.25 s into the tween
    EXPECT_FLOAT_EQ(x, 7);
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndIntervals) {
    float a = 0, b = 0, c = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Linear(a, 1, 1.0f));         // a: 0..1
    // Join starts its tween together with the step appended last and leaves the end of the
    // timeline alone when it is the shorter one. The interval therefore still begins at 1, not at
    // 0.5.
    s.Join(Linear(b, 1, 0.5f));           // b: 0..0.5
    s.AppendInterval(0.5f);               // hold 1..1.5
    s.Append(Linear(a, 3, 1.0f));         // a: 1.5..2.5, from 1 to 3
    s.Insert(0.25f, Linear(c, 1, 0.5f));  // c: 0.25..0.75
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.75f);  // 1.25: in the interval
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 1);
    // Halfway through the second step of a: 1 + (3 - 1) * 0.5 = 2. This holds only because that
    // step takes its start value when it is reached; at build time a was still 0.
    Step(0.75f);  // 2.0
    EXPECT_FLOAT_EQ(a, 2);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PrependShiftsTheTimeline) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Linear(a, 1, 0.5f));
    s.Prepend(Linear(b, 1, 0.5f));
    // Each prepend pushes everything already placed to a later time. The last order is a hold at
    // 0..0.25, b at 0.25..0.75 and a at 0.75..1.25, so b is halfway at 0.5 and a at 1.0.
    s.PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(TweenTest, CallbacksFireOnceEachWayAndEndsFireOnArrival) {
    float x = 0;
    Sequence s = Tweens::Sequence();
    s.InsertCallback(0, Note("start"));
    s.Append(Linear(x, 1, 1.0f));
    s.InsertCallback(0.5f, Note("middle"));
    s.AppendCallback(Note("end"));
    // Without this the sequence would die on completing, and there would be nothing left to play
    // backwards.
    s.SetAutoKill(false);
    s.OnComplete(Note("complete")).OnRewind(Note("rewind"));

    Step(0.25f);
    EXPECT_EQ(j, (Journal{"start"}));
    Step(0.25f);  // a callback exactly at the frame's end fires in that frame
    EXPECT_EQ(j, (Journal{"start", "middle"}));
    // The end is reached on the second of these frames. The third adds nothing to the journal, so
    // a completed sequence that is kept alive stays quiet.
    Step(0.25f, 3);
    EXPECT_EQ(j, (Journal{"start", "middle", "end", "complete"}));
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());

    j.clear();
    s.PlayBackwards();
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(j, (Journal{"middle"}));  // the end callback fired on arrival and does not fire again
    Step(0.25f, 2);
    EXPECT_EQ(j, (Journal{"middle", "start", "rewind"}));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(x, 0);

    j.clear();
    s.PlayForward();
    Step(1.0f);
    // "start" is missing because it already fired when the backward run arrived at 0. Leaving a
    // point does not fire its callback a second time.
    EXPECT_EQ(j, (Journal{"middle", "end", "complete"}));
}

TEST_F(TweenTest, CallbacksRunAfterTheFramesEvaluationInTimelineOrder) {
    // -1 lies outside the tween's range of 0 to 1, so a callback that never ran cannot pass for
    // one that saw a real value.
    float x = 0, seen = -1;
    Sequence s = Tweens::Sequence();
    s.Append(Linear(x, 1, 1.0f));
    // Inserted out of time order on purpose: the journal must follow the timeline, not the order
    // of the calls.
    s.InsertCallback(0.75f, Note("b"));
    s.InsertCallback(0.25f, Note("a"));
    s.InsertCallback(0.25f, [&] { seen = x; });
    Step(1.0f);  // one long frame passes all of them
    EXPECT_EQ(j, (Journal{"a", "b"}));
    EXPECT_FLOAT_EQ(seen, 1);  // callbacks see the frame's evaluated values
}

TEST_F(TweenTest, CallbackKillingItsSequenceStopsTheRestButRunsOnKill) {
    float x = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Linear(x, 1, 1.0f));
    s.InsertCallback(0.25f, [&] { s.Kill(); });
    s.InsertCallback(0.5f, Note("late"));
    s.OnKill(Note("killed")).OnComplete(Note("complete"));
    // This single frame crosses both 0.25 and 0.5. The kill in the first callback must drop the
    // second, although its time has passed too, and must not count as completing.
    Step(0.75f);
    EXPECT_EQ(j, (Journal{"killed"}));
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);  // stays where the kill found it
}

TEST_F(TweenTest, TweenStartedInACallbackBeginsNextFrame) {
    float y = 0;
    Sequence s = Tweens::Sequence();
    s.AppendInterval(0.25f);
    // The returned handle is dropped at once, yet the tween runs on, so keeping a handle is not
    // needed to keep a tween going. It gets no share of the frame that created it.
    s.AppendCallback([&] { Linear(y, 1, 1.0f); });
    Step(0.25f);
    EXPECT_EQ(y, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expectedValue;
        Journal expected;
    };
    // A plain kill leaves x at 0.25 and runs only OnKill. A completing kill first moves to the
    // end, then runs the callback still ahead at 0.75, then OnComplete, and OnKill last.
    const Case cases[] = {{false, 0.25f, {"kill"}}, {true, 1.0f, {"cb", "complete", "kill"}}};
    for (const Case& c : cases) {
        j.clear();
        float x = 0;
        Sequence s = Tweens::Sequence();
        s.Append(Linear(x, 1, 1.0f));
        s.InsertCallback(0.75f, Note("cb"));
        s.OnComplete(Note("complete")).OnKill(Note("kill"));
        Step(0.25f);
        s.Kill(c.complete);
        EXPECT_EQ(j, c.expected) << c.complete;
        EXPECT_FLOAT_EQ(x, c.expectedValue) << c.complete;
        EXPECT_FALSE(s.IsActive());
        s.Kill(c.complete);  // a second kill does nothing
        Step(1.0f);
        EXPECT_EQ(j, c.expected) << c.complete;
    }
}

TEST_F(TweenTest, NestedTweensAreDrivenByTheirSequenceOnly) {
    float x = 0;
    Tween inner = Linear(x, 1, 1.0f);
    Sequence s = Tweens::Sequence();
    s.Append(inner);
    // Once appended, the inner tween takes no orders through its own handle: neither this kill nor
    // the pause keeps x from reaching 0.5 with the sequence.
    inner.Kill();
    inner.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(inner.IsNested());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());  // dies with its sequence
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    struct Case {
        int loops;
        LoopType type;
        float at;
        float expected;
        bool active;
    };
    // Odd yoyo loops run forwards and even ones back. At 3.25 the fourth loop is a quarter of the
    // way back, giving 0.75, and two full loops end at the start value 0. Restart ends at 1
    // whatever the count.
    const Case cases[] = {
        {3, LoopType::Restart, 1.25f, 0.25f, true}, {3, LoopType::Restart, 3.5f, 1.0f, false},
        {3, LoopType::Yoyo, 1.25f, 0.75f, true},    {2, LoopType::Yoyo, 2.5f, 0.0f, false},
        {-1, LoopType::Restart, 10.5f, 0.5f, true}, {-1, LoopType::Yoyo, 3.25f, 0.75f, true},
    };
    for (const Case& c : cases) {
        // x and steps live for one pass of the loop only, so an endless tween left from the case
        // before must be gone before the next pass begins.
        TweenManager::Instance().Reset();
        float x = 0;
        int steps = 0;
        Tween t = Linear(x, 1, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        // Quarters are exact in binary floating point, so the sum has no drift and 1.25 takes
        // exactly 5 frames.
        for (float done = 0; done < c.at; done += 0.25f) Step(0.25f);
        EXPECT_FLOAT_EQ(x, c.expected) << c.loops << "/" << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(t.IsActive(), c.active) << c.loops << " at " << c.at;
        // One step is reported per finished loop, capped by the loop count: 3.5 s with 3 loops
        // gives 3, while 10.5 s of an endless tween gives 10. The huge value stands for no cap.
        EXPECT_EQ(steps, static_cast<int>(std::min(c.at, c.loops > 0 ? float(c.loops) : 1e9f))) << c.loops;
    }
}

TEST_F(TweenTest, SequenceLoopsFireCallbacksEveryLoop) {
    Sequence restart = Tweens::Sequence();
    restart.AppendInterval(1.0f).InsertCallback(0, Note("r0")).InsertCallback(0.5f, Note("r.5"));
    restart.SetLoops(2, LoopType::Restart);
    // Two seconds make two whole loops, and the callback at 0 fires again when the second one
    // begins.
    Step(0.5f, 4);
    EXPECT_EQ(j, (Journal{"r0", "r.5", "r0", "r.5"}));

    j.clear();
    Sequence yoyo = Tweens::Sequence();
    yoyo.AppendInterval(1.0f).InsertCallback(0.25f, Note("y.25")).SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
    // The way back passes 0.25 at 1.75 s of total time, inside the last frame, so the callback
    // comes before the completion note.
    Step(0.5f, 4);
    EXPECT_EQ(j, (Journal{"y.25", "y.25", "done"}));  // once forward, once on the way back
}

TEST_F(TweenTest, TimeScaleSpeedsTheSequenceAndItsDelay) {
    struct Case {
        float timeScale;
        float delay;
        int framesUntilFired;  // frames of 1/16 s
    };
    // A card landing at 0.25 s of its sequence, played at the table's speed-ups.
    const Case cases[] = {{1, 0, 4}, {2, 0, 2}, {4, 0, 1}, {4, 0.25f, 2}, {0.5f, 0, 8}};
    for (const Case& c : cases) {
        TweenManager::Instance().Reset();
        int fired = 0, frames = 0;
        Sequence s = Tweens::Sequence();
        s.AppendInterval(1.0f).InsertCallback(0.25f, [&] { ++fired; });
        s.SetDelay(c.delay).SetTimeScale(c.timeScale);
        // The frame limit turns a callback that never fires into a failed check instead of an
        // endless loop.
        while (fired == 0 && frames < 100) {
            Step(0.0625f);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilFired) << c.timeScale << " delay " << c.delay;
    }
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheEngineTimeScale) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1, 1.0f);
    Linear(unscaled, 1, 1.0f).SetUpdate(engine::UpdateType::Unscaled);
    engine::Engine::Instance().clock().SetTimeScale(0);
    Step(0.5f);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // At half speed the 0.5 s frame is worth 0.25 s to the scaled tween, which stood still before.
    // The unscaled one gets the full 0.5 s and reaches its end.
    engine::Engine::Instance().clock().SetTimeScale(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, PauseAndResume) {
    float x = 0;
    Tween t = Linear(x, 1, 1.0f).OnPause(Note("pause")).OnPlay(Note("play"));
    Step(0.25f);
    t.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    t.TogglePause();
    // The first entry is "pause", so a tween that starts by itself does not run OnPlay; only the
    // later Play does.
    EXPECT_EQ(j, (Journal{"pause", "play", "pause"}));
}

TEST_F(TweenTest, GotoScrubsWithoutCallbacksAndReadsUnstartedStepsThen) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence();
    s.InsertCallback(0, Note("start"));
    s.Append(Linear(a, 1, 1.0f));
    s.Append(Linear(b, 1, 1.0f));
    s.AppendCallback(Note("end"));
    s.SetAutoKill(false).Pause();

    b = 0.5f;  // b's step starts from here when first reached
    // The jump carries a to its end and enters b's step halfway: 0.5 + (1 - 0.5) * 0.5 = 0.75.
    s.Goto(1.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.75f);
    // Going back before b's step returns b to the 0.5 it was first reached with, not to the 0 it
    // held when the sequence was built.
    s.Goto(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    s.Goto(2.0f);
    EXPECT_TRUE(s.IsComplete());
    // A frame is run before the journal is checked, so that callbacks merely put off by Goto would
    // show up here.
    Step(0.25f);
    EXPECT_TRUE(j.empty());

    // Played backwards from the end, the callback at 0 fires on arrival.
    s.PlayBackwards();
    Step(1.0f, 2);
    // "end" is missing: the backward run leaves from 2.0, and leaving does not fire the callback
    // there, even though Goto skipped it on arrival.
    EXPECT_EQ(j, (Journal{"start"}));
    EXPECT_EQ(a, 0);
}

TEST_F(TweenTest, CompleteRunsTheRemainingCallbacksInItsDirection) {
    Sequence s = Tweens::Sequence();
    s.AppendCallback(Note("at start"));
    s.AppendInterval(1.0f);
    s.AppendCallback(Note("at end"));
    s.SetAutoKill(false).Pause();
    s.PlayForward();
    // No frame is stepped in this test, so the callbacks must run inside Complete itself. After
    // PlayBackwards the same call heads for 0, which adds only "at start".
    s.Complete();
    EXPECT_EQ(j, (Journal{"at start", "at end"}));
    s.PlayBackwards();
    s.Complete();
    EXPECT_EQ(j, (Journal{"at start", "at end", "at start"}));
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, InstantStepsSetAndRestoreTheirValues) {
    float x = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Linear(x, 1, 0.5f));
    s.Append(Linear(x, 5, 0.0f));  // a jump at 0.5 s
    s.AppendInterval(0.5f);
    s.SetAutoKill(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    s.PlayBackwards();
    // The jump has to be undone first, putting x back to 1, and then the first step evaluated at
    // 0.25 of its 0.5 s, which gives 0.5.
    Step(0.5f);  // back over the jump to 0.25 s
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenTest, RestartAndRewindGoBackToTheStartValues) {
    float x = 0;
    Tween t = Linear(x, 1, 1.0f).SetAutoKill(false).SetDelay(0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    t.Rewind();
    EXPECT_EQ(x, 0);
    // Longer than the 0.5 s delay, so x staying at 0 shows that Rewind also stops the tween and
    // that it is not just waiting.
    Step(1.0f);
    EXPECT_EQ(x, 0);
    t.Restart();
    Step(0.75f);  // the delay again, then 0.25 s
    EXPECT_FLOAT_EQ(x, 0.25f);
    // With false the delay is skipped: 0.25 s later x is already 0.25, where a repeated delay
    // would have left it at 0.
    t.Restart(false);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenTest, SnappingRoundsValues) {
    float x = 0;
    Linear(x, 7, 1.0f).SetSnapping(true);
    Step(0.25f);
    EXPECT_EQ(x, 2);  // 1.75 rounds to 2
}

TEST_F(TweenTest, FloatTweenHandsItsValueToTheCallback) {
    std::vector<float> seen;
    Tweens::Float(10, 20, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // The third frame comes after the end and delivers nothing. The start value 10 is not
    // delivered either, since the first call comes with the first advance.
    Step(0.5f, 3);
    EXPECT_EQ(seen, (std::vector<float>{15, 20}));
}

TEST_F(TweenTest, KillAllRunsOnKillOfEveryTween) {
    float x = 0;
    Linear(x, 1, 1.0f).OnKill(Note("t1"));
    Tweens::Sequence().OnKill(Note("s1")).AppendInterval(1);
    TweenManager::Instance().KillAll();
    EXPECT_EQ(j, (Journal{"t1", "s1"}));
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, NestedSequencesFireTheirCallbacksBothWays) {
    Sequence inner = Tweens::Sequence();
    inner.AppendInterval(0.5f).InsertCallback(0, Note("in0")).InsertCallback(0.25f, Note("in.25"));
    Sequence outer = Tweens::Sequence();
    // The inner sequence occupies 0.5..1.0 of the outer one, so its callbacks fall at 0.5 and 0.75
    // of outer time. Played back from 1.25 they are met in reverse order.
    outer.AppendInterval(0.5f).Append(inner).AppendInterval(0.25f).SetAutoKill(false);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);

    Step(0.25f);
    EXPECT_TRUE(j.empty());
    Step(0.25f);
    EXPECT_EQ(j, (Journal{"in0"}));
    Step(0.25f, 3);
    EXPECT_EQ(j, (Journal{"in0", "in.25"}));
    EXPECT_TRUE(outer.IsComplete());

    j.clear();
    outer.PlayBackwards();
    Step(0.25f, 5);
    EXPECT_EQ(j, (Journal{"in.25", "in0"}));
}

TEST_F(TweenTest, TracksOfACardFlightAtTheTablesSpeed) {
    // A track moves the card up and then jumps it to its place; the landing is reported at 0.25 s
    // of the flight, after the flight's delay, all played four times faster.
    float z = 0, r = 0;
    Sequence track = Tweens::Sequence();
    track.Append(Linear(z, -200, 0.375f));
    // A step of zero length at 0.375 s. When a frame runs past that moment, z must end at 10 and
    // not at the -200 of the step before.
    track.Append(Linear(z, 10, 0.0f));
    Sequence flight = Tweens::Sequence();
    flight.Insert(0, track);
    flight.Insert(0, Linear(r, 90, 0.375f));
    flight.InsertCallback(0.25f, Note("landed"));
    // The scale applies to the delay and to the nested track alike: the 0.25 s delay lasts one
    // frame of 0.0625 s, and each frame after it is worth 0.25 s of flight.
    flight.SetDelay(0.25f).SetTimeScale(4).OnComplete(Note("done"));

    Step(0.0625f);  // still in the delay (0.25 s of flight time)
    EXPECT_EQ(z, 0);
    Step(0.0625f);  // 0.25 s into the flight
    EXPECT_EQ(j, (Journal{"landed"}));
    EXPECT_FLOAT_EQ(z, -200.0f * 0.25f / 0.375f);
    EXPECT_FLOAT_EQ(r, 60);
    // 0.5 s of flight time, past the 0.375 s end, so every part clamps to its final value.
    Step(0.0625f);
    EXPECT_FLOAT_EQ(z, 10);
    EXPECT_FLOAT_EQ(r, 90);
    EXPECT_EQ(j, (Journal{"landed", "done"}));
}

TEST_F(TweenTest, LoopingChildInsideASequence) {
    float x = 0;
    int childCompletes = 0;
    Sequence s = Tweens::Sequence();
    // The child counts with all its loops, 2 * 0.5 s, and its OnComplete runs once after the last
    // loop, not after each.
    s.Append(Linear(x, 1, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++childCompletes; }));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);  // on its way back
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(childCompletes, 1);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    float x = 0;
    Tween t = Linear(x, 1, 1.0f).SetLoops(-1, LoopType::Restart).OnComplete(Note("complete"));
    // One long frame crosses two loop ends and lands 0.25 s into the third. Complete then has no
    // last loop to go to and uses the end of the current one.
    Step(2.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    t.Complete();
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_EQ(j, (Journal{"complete"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartFromOnCompleteKeepsTheTweenAlive) {
    float x = 0;
    int completes = 0;
    // Declared before the assignment because the callback captures the handle by reference and
    // needs it filled in by the time it runs.
    Tween t;
    t = Linear(x, 1, 0.5f).OnComplete([&] {
        // Restarting here has to win over the automatic kill that follows completion. The counter
        // allows one restart, so the second completion lets the tween die.
        if (++completes < 2) t.Restart();
    });
    Step(0.5f);
    EXPECT_TRUE(t.IsActive());
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(0.25f);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ADeadSequenceLetsGoOfCallbacksThatHoldIt) {
    std::weak_ptr<engine::detail::TweenCore> weak;
    {
        Sequence s = Tweens::Sequence();
        // The callback holds a copy of the handle to the sequence that owns it, a reference cycle.
        // Unless the dead sequence drops its callbacks, the core is never freed, which the weak
        // pointer checks without keeping it alive.
        s.AppendInterval(0.25f).AppendCallback([s] { (void)s.IsActive(); });
        weak = s.core();
    }
    Step(0.25f);  // completes and dies
    EXPECT_FALSE(weak.expired());
    Step(0.25f);  // dropped by the next frame
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace tweentest
