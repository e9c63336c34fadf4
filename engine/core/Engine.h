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
    Clock& clock() { return _clock; }

    Event<float> onUpdate;
    Event<float> onLateUpdate;
    Event<float> onEndOfFrame;

    // Raises OnApplicationQuit on every awake behaviour, then destroys every object. Final until
    // Reset.
    void Quit();
    bool IsQuitting() const { return _quitting; }
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return _paused; }
    void SetApplicationFocus(bool focused);

    // For tests: destroys every object (with their callbacks), forgets the registered scenes,
    // pending loads, delayed calls, routines and posted work, and sets the clock back to zero.
    // The hooks keep their subscribers.
    void Reset();

    std::size_t ObjectCount() const { return _objects.size(); }
    std::size_t PendingInvokeCount() const;
    std::size_t RoutineCount() const;
    std::int64_t FrameCount() const { return _clock.frameCount(); }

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

    Clock _clock;
    bool _quitting = false;
    bool _paused = false;
    bool _inInvokePass = false;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Behaviour*> _pendingStart;
    std::vector<Behaviour*> _startBatch;
    std::vector<Behaviour*> _updateList;
    std::vector<Behaviour*> _lateUpdateList;
    std::size_t _updateHoles = 0;

    std::vector<InvokeEntry> _invokeHeap;
    std::vector<InvokeEntry> _invokeDeferred;
    std::uint64_t _invokeSeq = 0;
    std::size_t _staleInvokes = 0;

    std::vector<RoutineSlot> _routines;
    std::uint64_t _routineSeq = 0;
    std::vector<std::uint64_t> _runningRoutines;
    std::size_t _routineHoles = 0;

    std::vector<DelayedDestroy> _destroyQueue;
    std::vector<DelayedDestroy> _destroyBatch;
    std::vector<DelayedDestroy> _delayedDestroys;

    std::vector<SceneEntry> _sceneEntries;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    int _pendingLoad = -2;  // build index of a requested load; -2: none
};

}  // namespace engine
