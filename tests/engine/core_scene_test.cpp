/*
 * Checks how scenes are requested, swapped and outlived by persistent objects. The fixture
 * registers two scene builders whose Probes write their lifecycle calls to the journal j.
 * LoadScene only records a request; the builder runs at the end of the next stepped frame, after
 * the old scene's objects have had their updates and been destroyed. Tests therefore call Step
 * between a request and the checks on its result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"

using namespace engine;
using coretest::EngineTest;
using coretest::Probe;
using ::testing::ElementsAre;

namespace {

class SceneTest : public EngineTest {
protected:
    // Overriding SetUp replaces the base version, so it has to be called here. The builders
    // capture this and run later, during a load, so they depend on the fixture still being alive
    // then.
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(
            "start", 0, [this](Scene& s) { s.CreateGameObject("start-object")->AddComponent<Probe>(&j, "start"); });
        SceneManager::RegisterScene("main", 1, [this](Scene& s) {
            GameObject* root = s.CreateGameObject("main-root");
            GameObject::Create("main-child", root->transform())->AddComponent<Probe>(&j, "main");
        });
    }
};

TEST_F(SceneTest, LoadsByIndexAndNameAtTheEndOfTheFrame) {
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
    // Before the first load the active scene is one that was not registered, shown by the index
    // -1.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    std::vector<std::string> loaded;
    Connection c = SceneManager::sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });

    EXPECT_TRUE(SceneManager::LoadScene(0));
    EXPECT_TRUE(SceneManager::IsLoadPending());
    EXPECT_TRUE(j.empty());
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "start");
    // The new objects wake in the frame that loads them but get no Start yet; that call opens the
    // next frame's entries below.
    EXPECT_THAT(j, ElementsAre("start:Awake", "start:OnEnable"));
    EXPECT_THAT(loaded, ElementsAre("start"));
    j.clear();

    EXPECT_TRUE(SceneManager::LoadScene("main"));
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    // The outgoing scene still gets a full frame, Start included, because the swap waits for the
    // frame's end. Its OnDisable and OnDestroy come before the new scene's Awake.
    EXPECT_THAT(j, ElementsAre("start:Start", "start:Update", "start:LateUpdate", "start:OnDisable", "start:OnDestroy",
                               "main:Awake", "main:OnEnable"));
    EXPECT_THAT(loaded, ElementsAre("start", "main"));
    ASSERT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects()[0]->Name(), "main-root");
    // Only main-root and main-child are left, so start-object was really removed.
    EXPECT_EQ(Engine::Instance().ObjectCount(), 2u);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Probe>(&j, "keeper");
    GameObject* keptChild = GameObject::Create("kept-child", keeper->transform());
    // Moving the root takes its child along, as both scene checks show.
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(keptChild->scene(), &SceneManager::PersistentScene());
    Ref<GameObject> lost = GameObject::Create("lost");

    // Two loads in a row: the first replaces the scene that holds "lost", the second replaces
    // "main" too. The main Probe is gone by then, which leaves two Probes.
    SceneManager::LoadScene(1);
    Step();
    SceneManager::LoadScene(0);
    Step();
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_FALSE(lost);
    EXPECT_EQ(std::count(j.begin(), j.end(), "keeper:OnDestroy"), 0);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Probe>().size(), 2u) << "the keeper and the start object";

    test::LogCapture log;
    // The child is persistent already but isn't a root, so the call is answered with a warning.
    Object::DontDestroyOnLoad(keptChild);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "root GameObjects"));
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    test::LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    EXPECT_FALSE(SceneManager::IsLoadPending());
    // One error for each refused request. As no load is pending, the Step below leaves the active
    // scene as it was.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
}

TEST_F(SceneTest, LastRequestOfAFrameWins) {
    SceneManager::LoadScene(1);
    // Replaces the pending request instead of queueing behind it, so the main builder never runs.
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "start");
    EXPECT_EQ(std::count(j.begin(), j.end(), "main:Awake"), 0);
}

TEST_F(SceneTest, ReparentingMovesBetweenScenes) {
    GameObject* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    GameObject* other = GameObject::Create("other");
    // The child takes over its new parent's scene. The active scene loses its last root, and the
    // object then survives the load.
    other->transform()->SetParent(keeper->transform());
    EXPECT_EQ(other->scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    SceneManager::LoadScene(0);
    Step();
    EXPECT_TRUE(Ref<GameObject>(other));
}

}  // namespace

namespace {

// A first screen that moves on by a delayed call one second after its first frame.
class FirstScreen : public Behaviour {
public:
    void Awake() override {
        // Ties the name to a callable, since C++ can't look a method up by its name. It is done in
        // Awake so that the name exists when Start schedules it.
        RegisterInvoke("LoadNext", [] { SceneManager::LoadScene(1); });
    }
    void Start() override {
        startedAt = Time().time();
        Invoke("LoadNext", 1.0f);
    }
    // Static, so the test can read it without a pointer to a component that the builder creates;
    // -1 means Start hasn't run.
    static inline float startedAt = -1;
};

TEST_F(SceneTest, DelayedLoadFromStartLandsExactlyAfterItsDelay) {
    // Takes index 0 over from the "start" scene of SetUp, so LoadScene(0) now builds this one.
    SceneManager::RegisterScene("first", 0,
                                [](Scene& s) { s.CreateGameObject("screen")->AddComponent<FirstScreen>(); });
    SceneManager::LoadScene(0);
    Step(0.1f);  // loads the first scene at the end of this frame
    Step(0.1f);  // its Start
    EXPECT_FLOAT_EQ(FirstScreen::startedAt, 0.2f);
    Step(0.1f, 9);  // game time 1.1: not yet one second after Start
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    // Start ran at 0.2, so the call is due at 1.2, in the twelfth frame. Rounding in the summed
    // steps must not push it into the thirteenth. Delayed calls run before the end-of-frame load,
    // so one step does both.
    Step(0.1f);  // 1.2: the call runs, the load completes at the end of this frame
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "main");
}

}  // namespace
