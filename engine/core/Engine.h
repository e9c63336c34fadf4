#pragma once
// The frame loop: one per process (Engine::Instance()). The app steps it with the real frame time;
// tests and headless runs step a virtual clock.
//
// Order of one Step(dt):
//   1. main-thread dispatcher drain (work posted by worker threads);
//   2. clock advance (frame count, unscaled and scaled time);
//   3. Start of behaviours enabled since the last frame (repeated while Starts enable more);
//   4. delayed calls that are due, in order of due time, then of scheduling;
//   5. routines whose wait is over, in order of starting;
//   6. Update of every active and enabled behaviour, then the onUpdate hook (tweens);
//   7. LateUpdate, then the onLateUpdate hook;
//   8. end of frame: destroys requested this frame (or whose delay ran out), then a requested
//      scene load (old scene destroyed, new scene built, sceneLoaded raised);
//   9. the onEndOfFrame hook (rendering).
// A delayed call or routine made due during its own pass waits for the next frame's pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace engine {

class Object;
class GameObject;
class Behaviour;
class Scene;
class SceneManager;
class Transform;

class Engine {
public:
    static Engine& Instance();

    void Step(float dt);
    Clock& clock() { return clock_; }

    Event<float> onUpdate;
    Event<float> onLateUpdate;
    Event<float> onEndOfFrame;

    // Raises OnApplicationQuit on every awake behaviour, then destroys every object. Final until
    // Reset.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return paused_; }
    void SetApplicationFocus(bool focused);

    // For tests: destroys every object (with their callbacks), forgets the registered scenes,
    // pending loads, delayed calls, routines and posted work, and sets the clock back to zero.
    // The hooks keep their subscribers.
    void Reset();

    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t PendingInvokeCount() const;
    std::size_t RoutineCount() const;
    std::int64_t FrameCount() const { return clock_.frameCount(); }

private:
    friend class Object;
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;

    Engine();
    ~Engine();

    struct InvokeEntry {
        double due;
        std::uint64_t seq;
        Behaviour* owner;
        void* slot;  // Behaviour::InvokeSlot
        std::uint32_t generation;
        float rate;  // <= 0: a single call
    };
    struct RoutineSlot {
        Routine::Handle handle;
        Behaviour* owner;
        std::uint64_t id;
        bool stopRequested;
    };
    struct DelayedDestroy {
        double due;
        std::shared_ptr<const bool> alive;
        Object* target;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        std::function<void(Scene&)> builder;
    };

    // objects
    GameObject* Register(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Unregister(GameObject* object);
    void QueueDestroy(Object* target, float delay);
    void RunDestroys();

    // frame lists
    void QueueStart(Behaviour* b);
    void AddUpdate(Behaviour* b);
    void RemoveUpdate(Behaviour* b);
    void ForgetBehaviour(Behaviour* b);
    void CompactUpdateLists();
    void RunStarts();
    void ForEachAwake(const std::function<void(Behaviour*)>& fn);

    // delayed calls
    void ScheduleInvoke(Behaviour* owner, void* slot, std::uint32_t generation, float delay, float rate);
    void NoteCancelled(int count);
    void PurgeInvokes(Behaviour* owner);
    void RunInvokes();

    // routines
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, std::uint64_t id);
    void StopRoutines(Behaviour* owner);
    void RunRoutines();
    void DestroyRoutineAt(std::size_t index);

    // scenes
    void RunSceneLoad();
    void DestroySceneObjects(Scene& scene);

    Clock clock_;
    bool quitting_ = false;
    bool paused_ = false;
    bool inInvokePass_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> lateUpdateList_;
    std::size_t updateHoles_ = 0;

    std::vector<InvokeEntry> invokeHeap_;
    std::vector<InvokeEntry> invokeDeferred_;
    std::uint64_t invokeSeq_ = 0;
    std::size_t staleInvokes_ = 0;

    std::vector<RoutineSlot> routines_;
    std::uint64_t routineSeq_ = 0;
    std::vector<std::uint64_t> runningRoutines_;
    std::size_t routineHoles_ = 0;

    std::vector<DelayedDestroy> destroyQueue_;
    std::vector<DelayedDestroy> destroyBatch_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<SceneEntry> sceneEntries_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    int pendingLoad_ = -2;  // build index of a requested load; -2: none
};

}  // namespace engine
