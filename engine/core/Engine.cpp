/*
 * Runs the frame: each Step drains posted work, advances the clock, then passes over starts,
 * delayed calls, routines, updates, destroys and a scene load. Callbacks may create, disable or
 * destroy things in the middle of a pass, so removal mostly leaves a hole or a stale entry that a
 * later sweep clears, and new work goes to a separate list or to the end. Behaviours feed the
 * lists from their own state changes and carry their list positions and counters, which must stay
 * in step with the lists here. The engine owns the game objects and both scenes, while behaviours
 * are held by plain pointers that ForgetBehaviour and PurgeInvokes must clear.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Float steps that add up to a delay count as reaching it: ten steps of 0.7f fall 1.2e-7 s short
// of 7 s. A tenth of a millisecond is far below any frame.
constexpr double kTimeEpsilon = 1e-4;
constexpr const char* kFirstSceneName = "Untitled";
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

// The standard heap functions keep the largest element in front, so ordering by "later" brings up
// the earliest call. On equal due times the lower seq wins: of two calls due at 2.0 with seq 5 and
// 7, number 5 runs first.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

Engine& Engine::Instance() {
    // Never destroyed: objects' callbacks must not run during static teardown.
    static Engine* engine = new Engine();
    return *engine;
}

Clock& Time() {
    return Engine::Instance().clock();
}

namespace detail {
double RoutineGameTime() {
    return Engine::Instance().clock().timeAsDouble();
}
double RoutineRealTime() {
    return Engine::Instance().clock().unscaledTimeAsDouble();
}
std::int64_t RoutineFrame() {
    return Engine::Instance().clock().frameCount();
}
void RoutineFailed(const char* what) {
    Log::Error(std::string("Routine failed: ") + what);
}
}  // namespace detail

Engine::Engine()
    : _activeScene(new Scene(kFirstSceneName, -1, false)), _persistentScene(new Scene(kPersistentSceneName, -1, true)) {
    _objects.reserve(1024);
    _updateList.reserve(1024);
    _lateUpdateList.reserve(256);
    _invokeHeap.reserve(256);
    _routines.reserve(128);
}

Engine::~Engine() = default;

// --- the frame ---------------------------------------------------------------------------------

void Engine::Step(float dt) {
    // This runs before the clock moves, so posted work still sees the last frame's time. An Invoke
    // with delay 0 made there is due in this same Step.
    MainThreadDispatcher::Drain();
    _clock.Advance(dt);
    RunStarts();
    RunInvokes();
    RunRoutines();

    const float delta = _clock.deltaTime();
    // The size is read on every turn and entries are reached by index, because an Update may add
    // behaviours and make the vector reallocate. Behaviours removed meanwhile leave a null, which
    // is skipped.
    for (std::size_t i = 0; i < _updateList.size(); ++i)
        if (Behaviour* b = _updateList[i]) b->Update();
    onUpdate.Invoke(delta);
    for (std::size_t i = 0; i < _lateUpdateList.size(); ++i)
        if (Behaviour* b = _lateUpdateList[i]) b->LateUpdate();
    onLateUpdate.Invoke(delta);

    RunDestroys();
    RunSceneLoad();
    // Indexes shift here, so this must stay outside the loops over the update lists. Coming after
    // the destroys and the scene load, it also closes the holes those made.
    CompactUpdateLists();
    onEndOfFrame.Invoke(delta);
}

// --- objects -----------------------------------------------------------------------------------

GameObject* Engine::Register(std::unique_ptr<GameObject> object) {
    object->_registryIndex = static_cast<int>(_objects.size());
    _objects.push_back(std::move(object));
    return _objects.back().get();
}

std::unique_ptr<GameObject> Engine::Unregister(GameObject* object) {
    const int index = object->_registryIndex;
    if (index < 0 || index >= static_cast<int>(_objects.size()) || _objects[index].get() != object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    // The last object fills the gap, so removal takes constant time but does not keep the order.
    // With five objects, removing index 1 moves the object at index 4 there and updates its stored
    // index.
    if (index != static_cast<int>(_objects.size()) - 1) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_registryIndex = index;
    }
    _objects.pop_back();
    owned->_registryIndex = -1;
    return owned;
}

void Engine::QueueDestroy(Object* target, float delay) {
    // A game object is marked at the request, even when the destroy itself is delayed.
    if (auto* go = dynamic_cast<GameObject*>(target)) go->_destroyPending = true;
    if (delay > 0)
        _delayedDestroys.push_back({_clock.timeAsDouble() + delay, target->AliveToken(), target});
    else
        _destroyQueue.push_back({0, target->AliveToken(), target});
}

void Engine::RunDestroys() {
    if (!_delayedDestroys.empty()) {
        const double now = _clock.timeAsDouble() + kTimeEpsilon;
        for (auto& d : _delayedDestroys)
            if (d.due <= now) _destroyQueue.push_back(d);
        // The same cutoff picks the entries copied above and the ones dropped here, so none is
        // lost or kept twice. Entries whose target has died in the meantime go too.
        std::erase_if(_delayedDestroys, [now](const DelayedDestroy& d) { return d.due <= now || !*d.alive; });
    }
    // OnDestroy handlers may destroy more; those go in the same end of frame.
    for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
        // The swap lets handlers append to the queue while the batch is being walked. The alive
        // token is tested before the raw target is used, since an earlier destroy may have taken
        // it along. What is left after 64 rounds waits for the next frame.
        _destroyBatch.swap(_destroyQueue);
        for (auto& d : _destroyBatch)
            if (*d.alive) Object::DestroyImmediate(d.target);
        _destroyBatch.clear();
    }
}

// --- frame lists -------------------------------------------------------------------------------

void Engine::QueueStart(Behaviour* b) {
    // A behaviour that is disabled and enabled again before its first frame is still in the list,
    // so the flag keeps it from being queued twice.
    if (b->_pendingStart || b->_started) return;
    b->_pendingStart = true;
    _pendingStart.push_back(b);
}

void Engine::RunStarts() {
    // Starts may enable more behaviours; they start in the same pass.
    while (!_pendingStart.empty()) {
        _startBatch.swap(_pendingStart);
        for (std::size_t i = 0; i < _startBatch.size(); ++i) {
            Behaviour* b = _startBatch[i];
            if (!b) continue;
            b->_pendingStart = false;
            // Disabled again before its first frame: it is queued again on its next OnEnable.
            if (!b->_enabledState || b->_started) continue;
            b->_started = true;
            b->Start();
            if (_startBatch[i] && b->_enabledState) AddUpdate(b);
        }
        _startBatch.clear();
    }
}

void Engine::AddUpdate(Behaviour* b) {
    if (!b->_started) return;
    // A non-negative index means already listed. This makes a second call harmless, for example
    // when Start disables and re-enables its own behaviour and RunStarts then adds it as well.
    if (b->_wantsUpdate && b->_updateIndex < 0) {
        b->_updateIndex = static_cast<int>(_updateList.size());
        _updateList.push_back(b);
    }
    if (b->_wantsLateUpdate && b->_lateUpdateIndex < 0) {
        b->_lateUpdateIndex = static_cast<int>(_lateUpdateList.size());
        _lateUpdateList.push_back(b);
    }
}

void Engine::RemoveUpdate(Behaviour* b) {
    if (b->_updateIndex >= 0) {
        // Erasing would shift the stored indexes of the behaviours behind it and upset a running
        // update loop, so the place is only emptied until CompactUpdateLists.
        _updateList[static_cast<std::size_t>(b->_updateIndex)] = nullptr;
        b->_updateIndex = -1;
        ++_updateHoles;
    }
    if (b->_lateUpdateIndex >= 0) {
        _lateUpdateList[static_cast<std::size_t>(b->_lateUpdateIndex)] = nullptr;
        b->_lateUpdateIndex = -1;
        ++_updateHoles;
    }
}

void Engine::ForgetBehaviour(Behaviour* b) {
    RemoveUpdate(b);
    if (b->_pendingStart) {
        for (auto& p : _pendingStart)
            if (p == b) p = nullptr;
        for (auto& p : _startBatch)
            if (p == b) p = nullptr;
        b->_pendingStart = false;
    }
}

void Engine::CompactUpdateLists() {
    if (_updateHoles == 0) return;
    // Survivors slide forward in their old order and get their new index: in a list of A, null, C,
    // the index of C goes from 2 to 1 and the size drops to 2.
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*index) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (Behaviour* b = list[i]) {
                b->*index = static_cast<int>(out);
                list[out++] = b;
            }
        }
        list.resize(out);
    };
    compact(_updateList, &Behaviour::_updateIndex);
    compact(_lateUpdateList, &Behaviour::_lateUpdateIndex);
    _updateHoles = 0;
}

void Engine::ForEachAwake(const std::function<void(Behaviour*)>& fn) {
    // The targets are collected before any callback runs, because a callback may change the object
    // tree. The Ref is asked again before each call, so a behaviour destroyed by an earlier
    // callback is passed over.
    std::vector<Ref<Behaviour>> targets;
    for (Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
        for (GameObject* root : scene->_roots) {
            root->VisitComponents(
                true, false,
                [](void* ctx, Component* c) {
                    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->_awakened)
                        static_cast<std::vector<Ref<Behaviour>>*>(ctx)->emplace_back(b);
                    return true;
                },
                &targets);
        }
    }
    for (auto& ref : targets)
        if (Behaviour* b = ref.Get()) fn(b);
}

void Engine::SetApplicationPaused(bool paused) {
    // Set before the callbacks, so they already read the new value. Step itself does not test it.
    _paused = paused;
    ForEachAwake([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
    ForEachAwake([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Engine::Quit() {
    if (_quitting) return;
    // Set first, so a quit handler that calls Quit again returns at once.
    _quitting = true;
    ForEachAwake([](Behaviour* b) { b->OnApplicationQuit(); });
    // Teardown handlers may create new objects, so the sweep repeats until none are left; the cap
    // ends it if handlers keep creating them.
    for (int round = 0; round < 16 && !_objects.empty(); ++round) {
        DestroySceneObjects(*_activeScene);
        DestroySceneObjects(*_persistentScene);
    }
}

void Engine::Reset() {
    for (int round = 0; round < 16 && !_objects.empty(); ++round) {
        DestroySceneObjects(*_activeScene);
        DestroySceneObjects(*_persistentScene);
    }
    // Anything left has no scene root (should not happen); free it without callbacks.
    _objects.clear();
    _pendingStart.clear();
    _startBatch.clear();
    _updateList.clear();
    _lateUpdateList.clear();
    _updateHoles = 0;
    _invokeHeap.clear();
    _invokeDeferred.clear();
    // This must be cleared together with the heap: PendingInvokeCount subtracts it from the entry
    // count, and the unsigned result would wrap. The invoke and routine sequence numbers run on,
    // so a handle from before the reset cannot match a new routine.
    _staleInvokes = 0;
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    _routineHoles = 0;
    _runningRoutines.clear();
    _destroyQueue.clear();
    _destroyBatch.clear();
    _delayedDestroys.clear();
    _sceneEntries.clear();
    _pendingLoad = -2;
    _activeScene.reset(new Scene(kFirstSceneName, -1, false));
    _persistentScene.reset(new Scene(kPersistentSceneName, -1, true));
    _clock.Reset();
    _quitting = false;
    _paused = false;
    MainThreadDispatcher::Clear();
}

// --- delayed calls -----------------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour* owner, void* slot, std::uint32_t generation, float delay, float rate) {
    InvokeEntry e{_clock.timeAsDouble() + delay, ++_invokeSeq, owner, slot, generation, rate};
    // Counts the owner's entries including cancelled ones until they are popped or swept, unlike
    // the slot's pending count, which drops on cancelling. PurgeInvokes can therefore skip its
    // search at zero.
    ++owner->_pendingInvokes;
    // Pushed straight into the heap, a method that invokes itself with delay 0 would be due again
    // at once and the pass would never end.
    if (_inInvokePass) {
        _invokeDeferred.push_back(e);
        return;
    }
    _invokeHeap.push_back(e);
    std::push_heap(_invokeHeap.begin(), _invokeHeap.end(), [](auto& a, auto& b) { return Later(a, b); });
}

void Engine::NoteCancelled(int count) {
    _staleInvokes += static_cast<std::size_t>(count);
}

void Engine::PurgeInvokes(Behaviour* owner) {
    if (owner->_pendingInvokes == 0) return;
    for (auto& e : _invokeHeap)
        if (e.owner == owner) e.owner = nullptr;
    for (auto& e : _invokeDeferred)
        if (e.owner == owner) e.owner = nullptr;
    owner->_pendingInvokes = 0;
}

std::size_t Engine::PendingInvokeCount() const {
    // Cancelled entries are still stored: with five entries of which two are cancelled, the result
    // is 3.
    return _invokeHeap.size() + _invokeDeferred.size() - _staleInvokes;
}

void Engine::RunInvokes() {
    auto later = [](auto& a, auto& b) { return Later(a, b); };
    // Cancelled calls stay in the heap until due; sweep them when they pile up.
    if (_staleInvokes > 256 && _staleInvokes * 2 > _invokeHeap.size()) {
        std::erase_if(_invokeHeap, [this](const InvokeEntry& e) {
            // The owner is tested before the slot is touched, because the slot is freed together
            // with its behaviour.
            if (!e.owner) {
                --_staleInvokes;
                return true;
            }
            if (static_cast<Behaviour::InvokeSlot*>(e.slot)->generation != e.generation) {
                --_staleInvokes;
                --e.owner->_pendingInvokes;
                return true;
            }
            return false;
        });
        // Erasing from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(_invokeHeap.begin(), _invokeHeap.end(), later);
    }
    _inInvokePass = true;
    const double now = _clock.timeAsDouble() + kTimeEpsilon;
    while (!_invokeHeap.empty() && _invokeHeap.front().due <= now) {
        std::pop_heap(_invokeHeap.begin(), _invokeHeap.end(), later);
        InvokeEntry e = _invokeHeap.back();
        _invokeHeap.pop_back();
        if (!e.owner) {
            --_staleInvokes;
            continue;
        }
        auto* slot = static_cast<Behaviour::InvokeSlot*>(e.slot);
        if (slot->generation != e.generation) {
            --_staleInvokes;
            --e.owner->_pendingInvokes;
            continue;
        }
        if (e.rate > 0) {
            // A repeating call keeps its grid; a long frame makes up the calls it spans.
            e.due += e.rate;
            e.seq = ++_invokeSeq;
            _invokeHeap.push_back(e);
            std::push_heap(_invokeHeap.begin(), _invokeHeap.end(), later);
        } else {
            // Dropped before the call, so IsInvoking is already false inside the method, and a
            // cancel made there does not count this popped entry as stale.
            --slot->pending;
            --e.owner->_pendingInvokes;
        }
        slot->method();
    }
    _inInvokePass = false;
    // Sequence numbers were given at scheduling time, so the order among equal due times survives
    // the detour.
    for (auto& e : _invokeDeferred) {
        _invokeHeap.push_back(e);
        std::push_heap(_invokeHeap.begin(), _invokeHeap.end(), later);
    }
    _invokeDeferred.clear();
}

// --- routines ----------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    const std::uint64_t id = ++_routineSeq;
    const std::size_t index = _routines.size();
    _routines.push_back({routine.Release(), owner, id, false});
    ++owner->_routineCount;
    _runningRoutines.push_back(id);
    // The first stretch of the routine runs right here, inside StartCoroutine. It may start others
    // and make the vector reallocate, so the slot is reached by index afterwards; the index holds
    // because slots are erased only while no routine is running.
    const bool done = Routine::Step(_routines[index].handle);
    _runningRoutines.pop_back();
    if (done || _routines[index].stopRequested) {
        DestroyRoutineAt(index);
        return {id};
    }
    return {id};
}

void Engine::DestroyRoutineAt(std::size_t index) {
    RoutineSlot& slot = _routines[index];
    if (!slot.handle) return;
    Routine::Handle h = slot.handle;
    // The slot is emptied before the frame is destroyed, because destructors of the routine's
    // locals may call back into the engine and move the vector, leaving the slot reference
    // dangling.
    slot.handle = {};
    if (slot.owner) {
        --slot.owner->_routineCount;
        slot.owner = nullptr;
    }
    ++_routineHoles;
    h.destroy();  // runs the destructors of the routine's locals
}

void Engine::StopRoutine(Behaviour* owner, std::uint64_t id) {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineSlot& slot = _routines[i];
        if (slot.id != id || slot.owner != owner || !slot.handle) continue;
        if (std::find(_runningRoutines.begin(), _runningRoutines.end(), id) != _runningRoutines.end()) {
            // It is running right now (it stopped itself): free it when it suspends.
            slot.stopRequested = true;
            // The owner is released now, so DestroyRoutineAt will not lower the count a second
            // time and the slot no longer points to a behaviour that may be gone by then.
            --owner->_routineCount;
            slot.owner = nullptr;
        } else {
            DestroyRoutineAt(i);
        }
        return;
    }
}

void Engine::StopRoutines(Behaviour* owner) {
    for (std::size_t i = 0; i < _routines.size() && owner->_routineCount > 0; ++i)
        if (_routines[i].owner == owner && _routines[i].handle) StopRoutine(owner, _routines[i].id);
}

std::size_t Engine::RoutineCount() const {
    std::size_t n = 0;
    for (auto& r : _routines) n += (r.handle && !r.stopRequested) ? 1 : 0;
    return n;
}

void Engine::RunRoutines() {
    const std::size_t count = _routines.size();  // routines started in this pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        if (!_routines[i].handle || _routines[i].stopRequested) continue;
        const std::uint64_t id = _routines[i].id;
        _runningRoutines.push_back(id);
        const bool done = Routine::Step(_routines[i].handle);
        _runningRoutines.pop_back();
        if (done || _routines[i].stopRequested) DestroyRoutineAt(i);
    }
    // Slot indexes are in use as long as a routine is running, so holes are closed only
    // afterwards. Erasing keeps the order of starting.
    if (_routineHoles > 0 && _runningRoutines.empty()) {
        std::erase_if(_routines, [](const RoutineSlot& r) { return !r.handle; });
        _routineHoles = 0;
    }
}

// --- scenes ------------------------------------------------------------------------------------

void Engine::DestroySceneObjects(Scene& scene) {
    // The roots are copied as Refs because a teardown may change the scene's list or destroy
    // another root.
    std::vector<Ref<GameObject>> roots(scene._roots.begin(), scene._roots.end());
    for (auto& root : roots)
        if (GameObject* go = root.Get()) go->TearDown();
}

void Engine::RunSceneLoad() {
    if (_pendingLoad == -2) return;
    const int index = _pendingLoad;
    // Cleared before any handler or builder runs, so a load requested during this one is kept for
    // the next frame.
    _pendingLoad = -2;
    auto entry = std::find_if(_sceneEntries.begin(), _sceneEntries.end(),
                              [index](const SceneEntry& e) { return e.buildIndex == index; });
    // An index that was never registered drops the request and leaves the current scene as it is.
    if (entry == _sceneEntries.end()) return;
    const std::string name = entry->name;
    const auto builder = entry->builder;  // the builder may register scenes
    std::unique_ptr<Scene> old = std::move(_activeScene);
    // The new scene takes its place before the old one is torn down, so handlers running during
    // the teardown do not meet an empty active scene.
    _activeScene.reset(new Scene(name, index, false));
    old->_loaded = false;
    for (int round = 0; round < 16 && !old->_roots.empty(); ++round) DestroySceneObjects(*old);
    // Objects made in the old scene's handlers after the sweep move into the new one.
    for (GameObject* stray : old->_roots) {
        _activeScene->AddRoot(stray);
        // This has to happen before the old scene is freed below, so that the moved objects refer
        // to the new one.
        stray->SetSceneRecursive(_activeScene.get());
    }
    old.reset();
    if (builder) builder(*_activeScene);
    SceneManager::sceneLoaded.Invoke(*_activeScene);
}

}  // namespace engine
