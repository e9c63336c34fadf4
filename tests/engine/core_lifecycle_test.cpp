/*
 * Pins down the order in which a behaviour's callbacks run and what happens to objects as they are
 * switched, moved and destroyed. Adding a component to an active object wakes and enables it at
 * once, while its start and updates wait for a step. Destroy marks an object, and it is removed at
 * the end of the frame. Most tests clear the journal between stages, so each expectation lists
 * just what the last stage caused. References are checked to read null once their target has gone.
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
using ::testing::IsEmpty;

namespace {

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, FullOrderFromAddToDestroy) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>(&j, "a");
    EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable"));  // at once, Start waits for the frame
    j.clear();
    Step();
    EXPECT_THAT(j, ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    j.clear();
    Step();
    EXPECT_THAT(j, ElementsAre("a:Update", "a:LateUpdate"));
    j.clear();
    Object::Destroy(go);
    EXPECT_THAT(j, IsEmpty());  // deferred to the end of the frame
    Step();
    // The marked object still gets a full frame of updates before it is disabled and destroyed.
    EXPECT_THAT(j, ElementsAre("a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(Engine::Instance().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    // The child's own switch stays on; it is the parent's state that makes it inactive in the
    // hierarchy and holds back even Awake.
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Probe>(&j, "c");
    Step();
    EXPECT_THAT(j, IsEmpty()) << "nothing runs under an inactive parent";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(j, ElementsAre("c:Awake", "c:OnEnable"));
    j.clear();
    Step();
    EXPECT_THAT(j, ElementsAre("c:Start", "c:Update", "c:LateUpdate"));
    j.clear();

    parent->SetActive(false);
    EXPECT_THAT(j, ElementsAre("c:OnDisable"));
    j.clear();
    Step();
    EXPECT_THAT(j, IsEmpty());
    // Enabling happens inside this call and the updates in the step after it. No Start appears,
    // because it already ran in the first active frame.
    parent->SetActive(true);
    Step();
    EXPECT_THAT(j, ElementsAre("c:OnEnable", "c:Update", "c:LateUpdate")) << "Awake and Start run once";
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>(&j, "a");
    // Adding the component has already enabled it, so switching it off adds an OnDisable. Start
    // had not come yet and stays owed.
    p->SetEnabled(false);
    EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));
    j.clear();
    Step(0.1f, 3);
    EXPECT_THAT(j, IsEmpty());
    EXPECT_FALSE(p->started());
    // OnEnable runs inside this call; the owed Start comes in the next step, ahead of the first
    // Update.
    p->SetEnabled(true);
    Step();
    EXPECT_THAT(j, ElementsAre("a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>(&j, "a");
    j.clear();
    // The change of parent alone switches the behaviour off, within the call. Moving it back to
    // the root below switches it on again without a second Awake.
    go->transform()->SetParent(off->transform());
    EXPECT_THAT(j, ElementsAre("a:OnDisable"));
    go->transform()->SetParent(nullptr);
    EXPECT_THAT(j, ElementsAre("a:OnDisable", "a:OnEnable"));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndNullsRefs) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    // Such a reference does not keep its target alive; it turns null when the target is destroyed.
    Ref<Probe> probe = grandchild->AddComponent<Probe>(&j, "g");
    Ref<GameObject> childRef = child;
    Ref<Transform> childTransform = child->transform();
    Step();
    j.clear();

    Object::Destroy(root);
    EXPECT_TRUE(childRef) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(probe.Get(), nullptr);
    // The journal ends with one disable and one destroy for the grandchild, though the destroy was
    // asked for on the root two levels up.
    EXPECT_THAT(j, ElementsAre("g:Update", "g:LateUpdate", "g:OnDisable", "g:OnDestroy"));
    EXPECT_EQ(Engine::Instance().ObjectCount(), 0u);
    EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

// Destroying a child and then its parent in one frame must not touch the freed child twice.
TEST_F(LifecycleTest, DestroyChildThenParentInOneFrame) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    child->AddComponent<Probe>(&j, "c");
    Object::Destroy(child);
    Object::Destroy(root);
    // Marked a second time, directly, on top of being due to go with its parent. The count below
    // shows that OnDestroy still ran once.
    Object::Destroy(child);
    Step();
    EXPECT_EQ(Engine::Instance().ObjectCount(), 0u);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:OnDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.5f);
    // Two steps reach 0.4 of the 0.5 s delay, so the object lives; the third reaches 0.5 and
    // removes it.
    Step(0.2f, 2);
    EXPECT_TRUE(ref);
    Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheRest) {
    GameObject* go = GameObject::Create("a");
    Ref<Probe> first = go->AddComponent<Probe>(&j, "1");
    Ref<Probe> second = go->AddComponent<Probe>(&j, "2");
    Step();
    j.clear();
    // Destroys the component alone. Like an object, it still takes part in the current frame.
    Object::Destroy(first.Get());
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(go->GetComponent<Probe>(), second.Get());
    // All updates run before the first late update, and components of one object run in the order
    // they were added.
    EXPECT_THAT(j, ElementsAre("1:Update", "2:Update", "1:LateUpdate", "2:LateUpdate", "1:OnDisable", "1:OnDestroy"));

    test::LogCapture log;
    // An object cannot be without its transform, so the request is refused with an error and the
    // transform stays.
    Object::DestroyImmediate(go->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Transform"));
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        std::vector<std::string>* j;
        explicit Spawner(std::vector<std::string>* journal) : j(journal) {}
        void Update() override {
            // Without this flag each frame would spawn another object and the second step would
            // log more than one.
            if (done) return;
            done = true;
            GameObject::Create("spawned")->AddComponent<Probe>(j, "s");
        }
        bool done = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>(&j);
    // The new object wakes inside the spawner's Update but gets no Start, Update or LateUpdate
    // until the following step.
    Step();
    EXPECT_THAT(j, ElementsAre("s:Awake", "s:OnEnable"));
    j.clear();
    Step();
    EXPECT_THAT(j, ElementsAre("s:Start", "s:Update", "s:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentsFoundByTypeAcrossHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    auto* pa = a->AddComponent<Probe>(&j, "a");
    auto* pb = b->AddComponent<Probe>(&j, "b");
    // Children are searched in the order they were added, so the first sibling wins.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pa);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pa, pb}));
    // The search begins at the component's own object, not at the parent.
    EXPECT_EQ(pb->GetComponentInParent<Transform>(), b->transform());
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    a->SetActive(false);
    // Inactive objects are passed over unless the extra argument is true.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Probe>(), std::vector<Probe*>{pb});
    EXPECT_EQ(SceneManager::FindObjectsOfType<Probe>(true), (std::vector<Probe*>{pa, pb}));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachAwakeBehaviours) {
    GameObject::Create("a")->AddComponent<Probe>(&j, "a");
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // Never woken, because its object was inactive when it was added. It therefore hears nothing
    // below, not even OnDestroy when the quit removes it.
    off->AddComponent<Probe>(&j, "off");
    j.clear();
    Engine::Instance().SetApplicationPaused(true);
    Engine::Instance().SetApplicationPaused(false);
    // Quitting also tears down the whole scene at once, without a step.
    Engine::Instance().Quit();
    EXPECT_TRUE(Engine::Instance().IsQuitting());
    EXPECT_THAT(j, ElementsAre("a:Pause", "a:Resume", "a:Quit", "a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(Engine::Instance().ObjectCount(), 0u);
}

}  // namespace

#include "engine/core/Prefab.h"

namespace {

TEST_F(LifecycleTest, PrefabBuildsAFreshInstanceEachTime) {
    int built = 0;
    // A prefab holds a function that builds the object, and each instantiation runs it again. The
    // counter is captured by reference, so the labels become row1 and row2.
    Prefab row("Row", [&](Transform* parent) {
        ++built;
        GameObject* go = GameObject::Create("Row", parent);
        go->AddComponent<Probe>(&j, "row" + std::to_string(built));
        return go;
    });
    GameObject* list = GameObject::Create("list");
    // Asking for a component type returns that component of the new object instead of the object
    // itself.
    Probe* first = row.Instantiate<Probe>(list->transform());
    Probe* second = row.Instantiate<Probe>(list->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list->transform()->ChildCount(), 2);
    EXPECT_EQ(first->transform()->Parent(), list->transform());
    EXPECT_THAT(j, ElementsAre("row1:Awake", "row1:OnEnable", "row2:Awake", "row2:OnEnable"));

    test::LogCapture log;
    // A prefab without a build function gives null and logs an error.
    EXPECT_EQ(Prefab().Instantiate(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "instantiate"));
}

}  // namespace

namespace {

TEST_F(LifecycleTest, RefsCompareByTargetAndConvertToBases) {
    GameObject* go = GameObject::Create("a");
    Ref<Probe> probe = go->AddComponent<Probe>(&j, "a");
    // Converting to a base type keeps the same target, so references of different types still
    // compare equal while it lives.
    Ref<Behaviour> asBehaviour = probe;
    Ref<Component> asComponent(probe);
    EXPECT_TRUE(asBehaviour == probe);
    EXPECT_TRUE(probe == asBehaviour.Get());
    EXPECT_FALSE(Ref<Probe>() == probe);
    EXPECT_TRUE(Ref<Probe>() == nullptr);
    Ref<Probe> copy = probe;
    // Takes effect at once, without a step. All the references made above, whatever their type,
    // have to read null afterwards.
    Object::DestroyImmediate(go);
    for (const Ref<Component>& r :
         {Ref<Component>(probe), Ref<Component>(asBehaviour), asComponent, Ref<Component>(copy)})
        EXPECT_TRUE(r == nullptr);
    EXPECT_TRUE(probe == copy) << "both read null";
    Ref<GameObject> fromDead;
    EXPECT_FALSE(fromDead);
}

}  // namespace

namespace {

// A behaviour that runs a given action from one of its callbacks.
class Meddler : public Behaviour {
public:
    // Unset actions are skipped. On an active object Awake and OnEnable run while the component is
    // being added, before a test can assign these, so an action for them needs an object that is
    // still inactive.
    std::function<void(Meddler*)> onAwake, onEnable, onStart, onDisable, onDestroy;
    void Awake() override { Run(onAwake); }
    void OnEnable() override { Run(onEnable); }
    void Start() override { Run(onStart); }
    void OnDisable() override { Run(onDisable); }
    void OnDestroy() override { Run(onDestroy); }

private:
    void Run(const std::function<void(Meddler*)>& f) {
        if (f) f(this);
    }
};

TEST_F(LifecycleTest, CallbacksMayReshapeTheTree) {
    // OnEnable turning its own object off leaves it off, with one OnDisable.
    {
        GameObject* go = GameObject::Create("self-off");
        // Kept off until the action is in place; otherwise OnEnable would already have run.
        go->SetActive(false);
        // Added before the meddler, so it is enabled first and then has to be disabled again when
        // the meddler turns the object off.
        go->AddComponent<Probe>(&j, "p");
        auto* m = go->AddComponent<Meddler>();
        m->onEnable = [](Meddler* self) { self->gameObject()->SetActive(false); };
        go->SetActive(true);
        EXPECT_FALSE(go->activeInHierarchy());
        EXPECT_THAT(j, ElementsAre("p:Awake", "p:OnEnable", "p:OnDisable"));
        // A further frame must add nothing, which shows that the object really stayed off.
        Step();
        EXPECT_EQ(j.size(), 3u);
    }
    // OnDestroy that makes and destroys other objects, and a Start that destroys its own object.
    {
        j.clear();
        Ref<GameObject> other = GameObject::Create("other");
        Ref<GameObject> made;
        GameObject* go = GameObject::Create("doomed");
        GameObject::Create("child", go->transform())->AddComponent<Probe>(&j, "child");
        auto* m = go->AddComponent<Meddler>();
        m->onStart = [](Meddler* self) { Object::Destroy(self->gameObject()); };
        // Runs in the middle of the end-of-frame removal: it adds an object and marks another for
        // destruction while the first is being torn down.
        m->onDestroy = [&](Meddler*) {
            made = GameObject::Create("made");
            Object::Destroy(other.Get());
        };
        // One step covers it all. Start asks for the destroy, the child still gets its full frame,
        // then the tree is removed and so is the other object marked during that removal.
        Step();
        EXPECT_TRUE(made);
        EXPECT_FALSE(other) << "destroyed in the same end of frame";
        EXPECT_THAT(j, ElementsAre("child:Awake", "child:OnEnable", "child:Start", "child:Update", "child:LateUpdate",
                                   "child:OnDisable", "child:OnDestroy"));
        EXPECT_EQ(Engine::Instance().ObjectCount(), 2u) << "\"self-off\" and \"made\"";
    }
    // OnDisable during teardown adding a child to the dying object: the child goes too.
    {
        GameObject* go = GameObject::Create("parent");
        auto* m = go->AddComponent<Meddler>();
        Ref<GameObject> late;
        // Creates a child under an object that is already being taken down. The removal must pick
        // up this late child, or it would be left with a parent that no longer exists.
        m->onDisable = [&](Meddler* self) { late = GameObject::Create("late", self->transform()); };
        Object::Destroy(go);
        Step();
        EXPECT_FALSE(late);
    }
}

}  // namespace

namespace {

// Overrides kept private, as a class's default access makes them.
class Quiet : public Behaviour {
    // C++ checks access against the type a call is made through, so a private override still runs
    // when it is called through the base class.
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }

public:
    int updates = 0;
    int lateUpdates = 0;
};
// Adds nothing of its own, so its updates come from an override one class further up.
class QuietChild : public Quiet {};

TEST_F(LifecycleTest, PrivateAndInheritedOverridesAreUpdated) {
    auto* q = GameObject::Create("q")->AddComponent<Quiet>();
    auto* c = GameObject::Create("c")->AddComponent<QuietChild>();
    Step(0.1f, 2);
    EXPECT_EQ(q->updates, 2);
    EXPECT_EQ(q->lateUpdates, 2);
    // Two frames give two updates for the derived class as well.
    EXPECT_EQ(c->updates, 2);
}

}  // namespace
