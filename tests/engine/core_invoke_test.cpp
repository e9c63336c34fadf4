/*
 * Exercises delayed and repeating calls made by name on a behaviour. The helper registers its
 * methods under names, a test schedules some of them, and stepping the engine runs those that are
 * due. Each run writes the method's name and the game time to the fixture's journal, so one string
 * shows both order and frame. Calls are run during a step, not at the moment they are scheduled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"

using namespace engine;
using coretest::EngineTest;
using ::testing::ElementsAre;

namespace {

// Records the game time of each call of its named methods.
class Timer : public Behaviour {
public:
    // A name must be registered before it can be scheduled. Lambdas, a member pointer and the
    // macro are all used, so each way of registering is covered.
    explicit Timer(std::vector<std::string>* j) : _j(j) {
        RegisterInvoke("Tick", [this] { Note("Tick"); });
        RegisterInvoke("Tock", [this] { Note("Tock"); });
        ENGINE_REGISTER_INVOKE(Chain);
        RegisterInvoke("Member", &Timer::Member);
    }
    void Member() { Note("Member"); }
    void Chain() {
        Note("Chain");
        Invoke("Chain", 0);  // scheduled from inside a call: waits for the next frame
    }

private:
    void Note(const char* what) {
        char buf[64];
        // Two decimals hide the rounding left by float steps, so 0.1 taken three times prints as
        // 0.30.
        std::snprintf(buf, sizeof buf, "%s@%.2f", what, Time().time());
        _j->push_back(buf);
    }
    std::vector<std::string>* _j;
};

using InvokeTest = EngineTest;

TEST_F(InvokeTest, RunsAtTheFirstFrameAtOrAfterItsDelay) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    t->Invoke("Tick", 0.3f);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    EXPECT_FALSE(t->IsInvoking("Tock"));
    Step(0.1f, 2);
    EXPECT_TRUE(j.empty());
    Step(0.1f);  // 0.1f three times is not exactly 0.3f; it still counts as reached
    EXPECT_THAT(j, ElementsAre("Tick@0.30"));
    EXPECT_FALSE(t->IsInvoking("Tick"));
    EXPECT_FALSE(t->IsInvoking());
}

// Float frame steps rarely sum to the exact delay; the call must not slip to a later frame.
TEST_F(InvokeTest, FloatStepsSummingToTheDelayAreOnTime) {
    struct Case {
        float step;
        int frames;
    };
    for (const Case c : {Case{0.7f, 10}, Case{0.1f, 30}, Case{1.0f / 60, 120}, Case{0.3f, 7}}) {
        SCOPED_TRACE(c.step);
        Engine::Instance().Reset();
        j.clear();
        auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
        t->Invoke("Tick", c.step * static_cast<float>(c.frames));
        // One frame short of the delay nothing may have run; the next frame has to run it.
        // Together the two checks rule out a call that comes early as well as one that slips.
        Step(c.step, c.frames - 1);
        EXPECT_TRUE(j.empty());
        Step(c.step);
        EXPECT_EQ(j.size(), 1u);
    }
}

TEST_F(InvokeTest, OrderedByDueTimeThenBySchedulingOrder) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    t->Invoke("Tock", 0.2f);
    t->Invoke("Tick", 0.1f);
    t->Invoke("Member", 0.2f);
    t->Invoke("Tick", 0.2f);
    // One long frame makes all four due. The call for 0.1 comes first, then the three for 0.2 in
    // the order they were scheduled. Each records the frame's time, 0.50, not its own due time.
    Step(0.5f);
    EXPECT_THAT(j, ElementsAre("Tick@0.50", "Tock@0.50", "Member@0.50", "Tick@0.50"));
}

TEST_F(InvokeTest, RepeatingKeepsItsGridAndMakesUpLongFrames) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    // Due times are 0.5, 1.5, 2.5 and so on, counted from the schedule and not from the frame that
    // ran the last call. A late frame therefore does not shift the later ones.
    t->InvokeRepeating("Tick", 0.5f, 1.0f);
    Step(0.5f);
    Step(0.5f);
    Step(1.0f);  // 2.0: the call of 1.5
    Step(2.0f);  // 4.0: the calls of 2.5 and 3.5
    EXPECT_THAT(j, ElementsAre("Tick@0.50", "Tick@2.00", "Tick@4.00", "Tick@4.00"));
    EXPECT_TRUE(t->IsInvoking("Tick"));
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    Step(5.0f);
    EXPECT_EQ(j.size(), 4u);
}

TEST_F(InvokeTest, CancelOneOrAll) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    t->Invoke("Tick", 1);
    t->Invoke("Tick", 2);
    t->Invoke("Tock", 1);
    // Takes out both pending calls of this name and leaves the other name alone.
    t->CancelInvoke("Tick");
    Step(3);
    EXPECT_THAT(j, ElementsAre("Tock@3.00"));
    j.clear();
    t->Invoke("Tick", 1);
    t->InvokeRepeating("Tock", 1, 1);
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    Step(3);
    EXPECT_TRUE(j.empty());
    // Cancelled entries are gone from the engine's queue as well, not merely skipped.
    EXPECT_EQ(Engine::Instance().PendingInvokeCount(), 0u);
}

TEST_F(InvokeTest, DieWithTheBehaviourButSurviveDeactivation) {
    GameObject* go = GameObject::Create("t");
    auto* t = go->AddComponent<Timer>(&j);
    t->Invoke("Tick", 1);
    t->InvokeRepeating("Tock", 1, 1);
    go->SetActive(false);
    Step(1);
    EXPECT_THAT(j, ElementsAre("Tick@1.00", "Tock@1.00")) << "inactive objects keep their delayed calls";
    Object::Destroy(go);
    Step(1);
    // The object is gone by now, so the repeating call must not run on it, even over a long frame.
    Step(5);
    EXPECT_EQ(j.size(), 3u);  // the Tock of 2.00 came in the frame of the Destroy
    EXPECT_EQ(Engine::Instance().PendingInvokeCount(), 0u);
}

TEST_F(InvokeTest, FollowsGameTimeScale) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    // Delays count game time: at half scale the first one-second step reaches 0.5 and the second
    // reaches 1.0.
    Time().SetTimeScale(0.5f);
    t->Invoke("Tick", 1);
    Step(1);
    EXPECT_TRUE(j.empty());
    Step(1);
    EXPECT_THAT(j, ElementsAre("Tick@1.00"));
}

TEST_F(InvokeTest, CallScheduledFromACallWaitsForTheNextFrame) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    t->Invoke("Chain", 0);
    // A delay of 0 means the next step. The method schedules itself again each time, yet three
    // frames give three calls, not an endless run within one frame.
    Step(0.1f, 3);
    EXPECT_THAT(j, ElementsAre("Chain@0.10", "Chain@0.20", "Chain@0.30"));
}

TEST_F(InvokeTest, UnknownNameAndBadRateAreRefused) {
    test::LogCapture log;
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    t->Invoke("Nope", 0);
    // A repeat interval of 0 would never move the next due time past the present, so it is refused
    // with an error and nothing is scheduled.
    t->InvokeRepeating("Tick", 0, 0);
    EXPECT_FALSE(t->IsInvoking());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "repeat rate"));
}

// Many cancelled calls must not pile up without bound.
TEST_F(InvokeTest, CancelledCallsAreSwept) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>(&j);
    for (int i = 0; i < 2000; ++i) {
        t->CancelInvoke("Tick");
        t->Invoke("Tick", 100);
        // Stepping every tenth round moves time on by about 2 s in all, far short of the 100 s
        // delay, so no call comes due inside the loop.
        if (i % 10 == 0) Step(0.01f);
    }
    // The last nine rounds cancelled calls without a step after them, and the count must still be
    // the single live call.
    EXPECT_EQ(Engine::Instance().PendingInvokeCount(), 1u);
    Step(100);
    EXPECT_EQ(j.size(), 1u);
}

}  // namespace
