/*
 * Checks when a coroutine resumes, who may end it and when its frame is freed. Each routine writes
 * time-stamped notes into the fixture's journal j; a test starts it on a Runner, advances the
 * clock with Step and compares the journal with exact strings. A routine runs inside
 * StartCoroutine up to its first wait, and later parts run inside Step, so the order of Step calls
 * and changes to flags or objects decides the expected stamps. Forever and some inline routines
 * hold a Sentinel, whose "freed" entry marks the moment the frame is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "core_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"

using namespace engine;
using coretest::EngineTest;
using ::testing::ElementsAre;

namespace {

// The behaviour that owns the routines under test. It borrows the journal, which must outlive it
// and any routine that still writes there.
class Runner : public Behaviour {
public:
    explicit Runner(std::vector<std::string>* j) : _j(j) {}
    void Note(const std::string& what) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "@%.2f", Time().time());
        _j->push_back(what + buf);
    }
    std::vector<std::string>* _j;
};

// A local whose destructor tells that the routine's frame was freed.
struct Sentinel {
    // Sentinels copy this pointer out of the Runner, so the destructor needs no live Runner when
    // the behaviour is destroyed along with its routine.
    std::vector<std::string>* j;
    ~Sentinel() { j->push_back("freed"); }
};

// Goes through a scaled wait, a one-frame wait and an unscaled wait in turn, with a note after
// each, so the stamp shows when that wait ended.
Routine Waits(Runner* r) {
    r->Note("begin");
    co_await WaitForSeconds{0.25f};
    r->Note("seconds");
    co_await NextFrame{};
    r->Note("frame");
    co_await WaitForSecondsRealtime{0.2f};
    r->Note("realtime");
}

Routine Child(Runner* r) {
    r->Note("child");
    co_await WaitForSeconds{0.2f};
    r->Note("child-end");
}

Routine Parent(Runner* r) {
    r->Note("parent");
    co_await Child(r);
    r->Note("parent-after");
    co_await Child(r);
    r->Note("parent-end");
}

// Has no exit of its own: only destroying the suspended frame ends it, and that runs the
// Sentinel's destructor.
Routine Forever(Runner* r) {
    Sentinel s{r->_j};
    for (;;) {
        r->Note("tick");
        co_await NextFrame{};
    }
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, WaitsForSecondsFramesAndRealTime) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>(&j);
    // Half speed separates the two clocks: a step of 0.2 adds 0.2 to unscaled time but 0.1 to game
    // time. The 0.25 second wait therefore ends in the third step, at 0.30.
    Time().SetTimeScale(0.5f);
    r->StartCoroutine(Waits(r));
    EXPECT_THAT(j, ElementsAre("begin@0.00")) << "runs at once to its first wait";
    Step(0.2f, 3);  // game time 0.3
    EXPECT_THAT(j, ElementsAre("begin@0.00", "seconds@0.30"));
    Step(0.2f);
    EXPECT_THAT(j, ElementsAre("begin@0.00", "seconds@0.30", "frame@0.40"));
    Step(0.1f);  // unscaled 0.1 of 0.2
    EXPECT_EQ(j.size(), 3u);
    // The real-time wait began at game time 0.40 and ends after 0.2 unscaled seconds, when the
    // game clock has moved by only 0.1. Measured in game time it would have lasted until 0.60.
    Step(0.1f);
    EXPECT_EQ(j.back(), "realtime@0.50");
    EXPECT_EQ(Engine::Instance().RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndWhile) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>(&j);
    auto flag = std::make_shared<bool>(false);
    // The lambda captures nothing and takes its data as parameters. The closure is a temporary
    // that dies with this statement, while parameters are copied into the coroutine frame and live
    // as long as it does.
    r->StartCoroutine([](Runner* r, std::shared_ptr<bool> flag) -> Routine {
        // The raw pointer stays valid during the wait because the frame's own copy of flag shares
        // ownership of the bool.
        bool* raw = flag.get();
        co_await WaitUntil{[raw] { return *raw; }};
        r->Note("until");
        auto set = [flag] { return *flag; };  // named: see the caveat in Routine.h
        co_await WaitWhile{set};
        r->Note("while");
    }(r, flag));
    Step(0.1f, 2);
    EXPECT_TRUE(j.empty());
    *flag = true;
    Step(0.1f);
    EXPECT_THAT(j, ElementsAre("until@0.30"));
    Step(0.1f);
    EXPECT_EQ(j.size(), 1u);
    *flag = false;
    Step(0.1f);
    EXPECT_THAT(j, ElementsAre("until@0.30", "while@0.50"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToTheEnd) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>(&j);
    r->StartCoroutine(Parent(r));
    // The parent resumes in the same frame in which its child ends, so child-end, parent-after and
    // the second child all carry 0.20. Two waits of 0.2 finish at 0.40, within the five steps.
    Step(0.1f, 5);
    EXPECT_THAT(j, ElementsAre("parent@0.00", "child@0.00", "child-end@0.20", "parent-after@0.20", "child@0.20",
                               "child-end@0.40", "parent-end@0.40"));
}

TEST_F(RoutineTest, StopsWithItsOwner) {
    struct Case {
        const char* what;
        // A plain function pointer, so the actions in the table can't capture; whatever they need
        // must come through the arguments.
        void (*act)(GameObject*, Runner*, RoutineHandle);
        int ticks = 2;  // a deferred Destroy lets the routine run in the rest of its frame
    };
    const Case cases[] = {
        {"StopCoroutine", [](GameObject*, Runner* r, RoutineHandle h) { r->StopCoroutine(h); }},
        {"StopAllCoroutines", [](GameObject*, Runner* r, RoutineHandle) { r->StopAllCoroutines(); }},
        {"deactivation", [](GameObject* go, Runner*, RoutineHandle) { go->SetActive(false); }},
        {"parent deactivation",
         [](GameObject* go, Runner*, RoutineHandle) { go->transform()->Parent()->gameObject()->SetActive(false); }},
        {"Destroy", [](GameObject* go, Runner*, RoutineHandle) { Object::Destroy(go); }, 3},
        {"DestroyImmediate of the behaviour",
         [](GameObject*, Runner* r, RoutineHandle) { Object::DestroyImmediate(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine. The reset brings the clock back to 0.00, which the expected
        // stamps rely on, and the journal is cleared after it so that entries from the teardown
        // are dropped too.
        Engine::Instance().Reset();
        j.clear();
        GameObject* parent = GameObject::Create("p");
        GameObject* go = GameObject::Create("r", parent->transform());
        auto* r = go->AddComponent<Runner>(&j);
        RoutineHandle h = r->StartCoroutine(Forever(r));
        Step(0.1f);
        c.act(go, r, h);
        Step(0.1f, 3);
        std::vector<std::string> expected = {"tick@0.00", "tick@0.10", "tick@0.20"};
        // Cuts the list to the ticks this case allows: 2 keeps 0.00 and 0.10, while the deferred
        // Destroy keeps 0.20 as well. A count above 3 would pad the list with empty strings.
        expected.resize(static_cast<std::size_t>(c.ticks));
        expected.push_back("freed");
        EXPECT_EQ(j, expected);
        EXPECT_EQ(Engine::Instance().RoutineCount(), 0u);
    }
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>(&j);
    r->StartCoroutine(Forever(r));
    r->SetEnabled(false);
    Step(0.1f);
    EXPECT_THAT(j, ElementsAre("tick@0.00", "tick@0.10"));
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsObject) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>(&j);
    r->StartCoroutine([](Runner* r) -> Routine {
        Sentinel s{r->_j};
        co_await NextFrame{};
        // The routine stops itself while its own frame is executing, so the frame can be freed
        // only once it suspends again.
        r->StopAllCoroutines();
        r->Note("after-stop");  // runs on to its next wait, then is freed
        co_await NextFrame{};
        r->Note("never");
    }(r));
    Step(0.1f, 3);
    EXPECT_THAT(j, ElementsAre("after-stop@0.10", "freed"));

    j.clear();
    GameObject* go = GameObject::Create("g");
    auto* g = go->AddComponent<Runner>(&j);
    g->StartCoroutine([](Runner* g) -> Routine {
        Sentinel s{g->_j};
        co_await WaitForSeconds{0.1f};
        Object::Destroy(g->gameObject());
        // This wait is far longer than the two steps, so "freed" can't come from the routine
        // finishing; it comes from the destruction of its object.
        co_await WaitForSeconds{10};
    }(g));
    Step(0.1f, 2);
    EXPECT_THAT(j, ElementsAre("freed"));
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    test::LogCapture log;
    GameObject* go = GameObject::Create("off");
    auto* r = go->AddComponent<Runner>(&j);
    go->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(Forever(r)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'off' is inactive"));
    // An empty journal also lacks "freed": the Sentinel is a local of the body, so it was never
    // constructed. Calling Forever by itself doesn't run the body.
    EXPECT_TRUE(j.empty()) << "the routine's body never ran";
    EXPECT_EQ(Engine::Instance().RoutineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnErrorLine) {
    test::LogCapture log;
    auto* r = GameObject::Create("r")->AddComponent<Runner>(&j);
    r->StartCoroutine([](Runner* r) -> Routine {
        // Waiting first makes the throw happen inside Step rather than inside StartCoroutine. The
        // exception must not leave Step, or the checks below would not be reached.
        co_await NextFrame{};
        r->Note("thrown");
        throw std::runtime_error("boom");
    }(r));
    Step(0.1f, 2);
    EXPECT_THAT(j, ElementsAre("thrown@0.10"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(Engine::Instance().RoutineCount(), 0u);
}

}  // namespace
