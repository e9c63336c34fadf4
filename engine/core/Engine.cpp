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

bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
}  // namespace

Engine& Engine::Instance() {
    // Never destroyed: objects' callbacks must not run during static teardown.
    static Engine* engine = new Engine();
    return *engine;
}

Clock& Time() { return Engine::Instance().clock(); }

namespace detail {
double RoutineGameTime() { return Engine::Instance().clock().timeAsDouble(); }
double RoutineRealTime() { return Engine::Instance().clock().unscaledTimeAsDouble(); }
std::int64_t RoutineFrame() { return Engine::Instance().clock().frameCount(); }
void RoutineFailed(const char* what) { Log::Error(std::string("Routine failed: ") + what); }
}  // namespace detail

Engine::Engine()
    : activeScene_(new Scene(kFirstSceneName, -1, false)), persistentScene_(new Scene(kPersistentSceneName, -1, true)) {
    objects_.reserve(1024);
    updateList_.reserve(1024);
    lateUpdateList_.reserve(256);
    invokeHeap_.reserve(256);
    routines_.reserve(128);
}

Engine::~Engine() = default;

// --- the frame ---------------------------------------------------------------------------------

void Engine::Step(float dt) {
    MainThreadDispatcher::Drain();
    clock_.Advance(dt);
    RunStarts();
    RunInvokes();
    RunRoutines();

    const float delta = clock_.deltaTime();
    for (std::size_t i = 0; i < updateList_.size(); ++i)
        if (Behaviour* b = updateList_[i]) b->Update();
    onUpdate.Invoke(delta);
    for (std::size_t i = 0; i < lateUpdateList_.size(); ++i)
        if (Behaviour* b = lateUpdateList_[i]) b->LateUpdate();
    onLateUpdate.Invoke(delta);

    RunDestroys();
    RunSceneLoad();
    CompactUpdateLists();
    onEndOfFrame.Invoke(delta);
}

// --- objects -----------------------------------------------------------------------------------

GameObject* Engine::Register(std::unique_ptr<GameObject> object) {
    object->registryIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

std::unique_ptr<GameObject> Engine::Unregister(GameObject* object) {
    const int index = object->registryIndex_;
    if (index < 0 || index >= static_cast<int>(objects_.size()) || objects_[index].get() != object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index != static_cast<int>(objects_.size()) - 1) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->registryIndex_ = index;
    }
    objects_.pop_back();
    owned->registryIndex_ = -1;
    return owned;
}

void Engine::QueueDestroy(Object* target, float delay) {
    if (auto* go = dynamic_cast<GameObject*>(target)) go->destroyPending_ = true;
    if (delay > 0)
        delayedDestroys_.push_back({clock_.timeAsDouble() + delay, target->AliveToken(), target});
    else
        destroyQueue_.push_back({0, target->AliveToken(), target});
}

void Engine::RunDestroys() {
    if (!delayedDestroys_.empty()) {
        const double now = clock_.timeAsDouble() + kTimeEpsilon;
        for (auto& d : delayedDestroys_)
            if (d.due <= now) destroyQueue_.push_back(d);
        std::erase_if(delayedDestroys_, [now](const DelayedDestroy& d) { return d.due <= now || !*d.alive; });
    }
    // OnDestroy handlers may destroy more; those go in the same end of frame.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        destroyBatch_.swap(destroyQueue_);
        for (auto& d : destroyBatch_)
            if (*d.alive) Object::DestroyImmediate(d.target);
        destroyBatch_.clear();
    }
}

// --- frame lists -------------------------------------------------------------------------------

void Engine::QueueStart(Behaviour* b) {
    if (b->pendingStart_ || b->started_) return;
    b->pendingStart_ = true;
    pendingStart_.push_back(b);
}

void Engine::RunStarts() {
    // Starts may enable more behaviours; they start in the same pass.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Behaviour* b = startBatch_[i];
            if (!b) continue;
            b->pendingStart_ = false;
            // Disabled again before its first frame: it is queued again on its next OnEnable.
            if (!b->enabledState_ || b->started_) continue;
            b->started_ = true;
            b->Start();
            if (startBatch_[i] && b->enabledState_) AddUpdate(b);
        }
        startBatch_.clear();
    }
}

void Engine::AddUpdate(Behaviour* b) {
    if (!b->started_) return;
    if (b->wantsUpdate_ && b->updateIndex_ < 0) {
        b->updateIndex_ = static_cast<int>(updateList_.size());
        updateList_.push_back(b);
    }
    if (b->wantsLateUpdate_ && b->lateUpdateIndex_ < 0) {
        b->lateUpdateIndex_ = static_cast<int>(lateUpdateList_.size());
        lateUpdateList_.push_back(b);
    }
}

void Engine::RemoveUpdate(Behaviour* b) {
    if (b->updateIndex_ >= 0) {
        updateList_[static_cast<std::size_t>(b->updateIndex_)] = nullptr;
        b->updateIndex_ = -1;
        ++updateHoles_;
    }
    if (b->lateUpdateIndex_ >= 0) {
        lateUpdateList_[static_cast<std::size_t>(b->lateUpdateIndex_)] = nullptr;
        b->lateUpdateIndex_ = -1;
        ++updateHoles_;
    }
}

void Engine::ForgetBehaviour(Behaviour* b) {
    RemoveUpdate(b);
    if (b->pendingStart_) {
        for (auto& p : pendingStart_)
            if (p == b) p = nullptr;
        for (auto& p : startBatch_)
            if (p == b) p = nullptr;
        b->pendingStart_ = false;
    }
}

void Engine::CompactUpdateLists() {
    if (updateHoles_ == 0) return;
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
    compact(updateList_, &Behaviour::updateIndex_);
    compact(lateUpdateList_, &Behaviour::lateUpdateIndex_);
    updateHoles_ = 0;
}

void Engine::ForEachAwake(const std::function<void(Behaviour*)>& fn) {
    std::vector<Ref<Behaviour>> targets;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->roots_) {
            root->VisitComponents(true, false, [](void* ctx, Component* c) {
                if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awakened_)
                    static_cast<std::vector<Ref<Behaviour>>*>(ctx)->emplace_back(b);
                return true;
            }, &targets);
        }
    }
    for (auto& ref : targets)
        if (Behaviour* b = ref.Get()) fn(b);
}

void Engine::SetApplicationPaused(bool paused) {
    paused_ = paused;
    ForEachAwake([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
    ForEachAwake([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    ForEachAwake([](Behaviour* b) { b->OnApplicationQuit(); });
    for (int round = 0; round < 16 && !objects_.empty(); ++round) {
        DestroySceneObjects(*activeScene_);
        DestroySceneObjects(*persistentScene_);
    }
}

void Engine::Reset() {
    for (int round = 0; round < 16 && !objects_.empty(); ++round) {
        DestroySceneObjects(*activeScene_);
        DestroySceneObjects(*persistentScene_);
    }
    // Anything left has no scene root (should not happen); free it without callbacks.
    objects_.clear();
    pendingStart_.clear();
    startBatch_.clear();
    updateList_.clear();
    lateUpdateList_.clear();
    updateHoles_ = 0;
    invokeHeap_.clear();
    invokeDeferred_.clear();
    staleInvokes_ = 0;
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    routineHoles_ = 0;
    runningRoutines_.clear();
    destroyQueue_.clear();
    destroyBatch_.clear();
    delayedDestroys_.clear();
    sceneEntries_.clear();
    pendingLoad_ = -2;
    activeScene_.reset(new Scene(kFirstSceneName, -1, false));
    persistentScene_.reset(new Scene(kPersistentSceneName, -1, true));
    clock_.Reset();
    quitting_ = false;
    paused_ = false;
    MainThreadDispatcher::Clear();
}

// --- delayed calls -----------------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour* owner, void* slot, std::uint32_t generation, float delay, float rate) {
    InvokeEntry e{clock_.timeAsDouble() + delay, ++invokeSeq_, owner, slot, generation, rate};
    ++owner->pendingInvokes_;
    if (inInvokePass_) {
        invokeDeferred_.push_back(e);
        return;
    }
    invokeHeap_.push_back(e);
    std::push_heap(invokeHeap_.begin(), invokeHeap_.end(), [](auto& a, auto& b) { return Later(a, b); });
}

void Engine::NoteCancelled(int count) { staleInvokes_ += static_cast<std::size_t>(count); }

void Engine::PurgeInvokes(Behaviour* owner) {
    if (owner->pendingInvokes_ == 0) return;
    for (auto& e : invokeHeap_)
        if (e.owner == owner) e.owner = nullptr;
    for (auto& e : invokeDeferred_)
        if (e.owner == owner) e.owner = nullptr;
    owner->pendingInvokes_ = 0;
}

std::size_t Engine::PendingInvokeCount() const {
    return invokeHeap_.size() + invokeDeferred_.size() - staleInvokes_;
}

void Engine::RunInvokes() {
    auto later = [](auto& a, auto& b) { return Later(a, b); };
    // Cancelled calls stay in the heap until due; sweep them when they pile up.
    if (staleInvokes_ > 256 && staleInvokes_ * 2 > invokeHeap_.size()) {
        std::erase_if(invokeHeap_, [this](const InvokeEntry& e) {
            if (!e.owner) {
                --staleInvokes_;
                return true;
            }
            if (static_cast<Behaviour::InvokeSlot*>(e.slot)->generation != e.generation) {
                --staleInvokes_;
                --e.owner->pendingInvokes_;
                return true;
            }
            return false;
        });
        std::make_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
    }
    inInvokePass_ = true;
    const double now = clock_.timeAsDouble() + kTimeEpsilon;
    while (!invokeHeap_.empty() && invokeHeap_.front().due <= now) {
        std::pop_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
        InvokeEntry e = invokeHeap_.back();
        invokeHeap_.pop_back();
        if (!e.owner) {
            --staleInvokes_;
            continue;
        }
        auto* slot = static_cast<Behaviour::InvokeSlot*>(e.slot);
        if (slot->generation != e.generation) {
            --staleInvokes_;
            --e.owner->pendingInvokes_;
            continue;
        }
        if (e.rate > 0) {
            // A repeating call keeps its grid; a long frame makes up the calls it spans.
            e.due += e.rate;
            e.seq = ++invokeSeq_;
            invokeHeap_.push_back(e);
            std::push_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
        } else {
            --slot->pending;
            --e.owner->pendingInvokes_;
        }
        slot->method();
    }
    inInvokePass_ = false;
    for (auto& e : invokeDeferred_) {
        invokeHeap_.push_back(e);
        std::push_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
    }
    invokeDeferred_.clear();
}

// --- routines ----------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    const std::uint64_t id = ++routineSeq_;
    const std::size_t index = routines_.size();
    routines_.push_back({routine.Release(), owner, id, false});
    ++owner->routineCount_;
    runningRoutines_.push_back(id);
    const bool done = Routine::Step(routines_[index].handle);
    runningRoutines_.pop_back();
    if (done || routines_[index].stopRequested) {
        DestroyRoutineAt(index);
        return {id};
    }
    return {id};
}

void Engine::DestroyRoutineAt(std::size_t index) {
    RoutineSlot& slot = routines_[index];
    if (!slot.handle) return;
    Routine::Handle h = slot.handle;
    slot.handle = {};
    if (slot.owner) {
        --slot.owner->routineCount_;
        slot.owner = nullptr;
    }
    ++routineHoles_;
    h.destroy();  // runs the destructors of the routine's locals
}

void Engine::StopRoutine(Behaviour* owner, std::uint64_t id) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.id != id || slot.owner != owner || !slot.handle) continue;
        if (std::find(runningRoutines_.begin(), runningRoutines_.end(), id) != runningRoutines_.end()) {
            // It is running right now (it stopped itself): free it when it suspends.
            slot.stopRequested = true;
            --owner->routineCount_;
            slot.owner = nullptr;
        } else {
            DestroyRoutineAt(i);
        }
        return;
    }
}

void Engine::StopRoutines(Behaviour* owner) {
    for (std::size_t i = 0; i < routines_.size() && owner->routineCount_ > 0; ++i)
        if (routines_[i].owner == owner && routines_[i].handle) StopRoutine(owner, routines_[i].id);
}

std::size_t Engine::RoutineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_) n += (r.handle && !r.stopRequested) ? 1 : 0;
    return n;
}

void Engine::RunRoutines() {
    const std::size_t count = routines_.size();  // routines started in this pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].handle || routines_[i].stopRequested) continue;
        const std::uint64_t id = routines_[i].id;
        runningRoutines_.push_back(id);
        const bool done = Routine::Step(routines_[i].handle);
        runningRoutines_.pop_back();
        if (done || routines_[i].stopRequested) DestroyRoutineAt(i);
    }
    if (routineHoles_ > 0 && runningRoutines_.empty()) {
        std::erase_if(routines_, [](const RoutineSlot& r) { return !r.handle; });
        routineHoles_ = 0;
    }
}

// --- scenes ------------------------------------------------------------------------------------

void Engine::DestroySceneObjects(Scene& scene) {
    std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
    for (auto& root : roots)
        if (GameObject* go = root.Get()) go->TearDown();
}

void Engine::RunSceneLoad() {
    if (pendingLoad_ == -2) return;
    const int index = pendingLoad_;
    pendingLoad_ = -2;
    auto entry = std::find_if(sceneEntries_.begin(), sceneEntries_.end(),
                              [index](const SceneEntry& e) { return e.buildIndex == index; });
    if (entry == sceneEntries_.end()) return;
    const std::string name = entry->name;
    const auto builder = entry->builder;  // the builder may register scenes
    std::unique_ptr<Scene> old = std::move(activeScene_);
    activeScene_.reset(new Scene(name, index, false));
    old->loaded_ = false;
    for (int round = 0; round < 16 && !old->roots_.empty(); ++round) DestroySceneObjects(*old);
    // Objects made in the old scene's handlers after the sweep move into the new one.
    for (GameObject* stray : old->roots_) {
        activeScene_->AddRoot(stray);
        stray->SetSceneRecursive(activeScene_.get());
    }
    old.reset();
    if (builder) builder(*activeScene_);
    SceneManager::sceneLoaded.Invoke(*activeScene_);
}

}  // namespace engine
