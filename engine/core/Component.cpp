/*
 * Forwards a component's name and transform to the owning object, and drives a behaviour's life
 * cycle, delayed calls and routines. Attaching, enabling and teardown all go through RefreshState,
 * which compares the wanted state with the last one reported to choose the callbacks. The frame
 * lists, timers and routine stepping live in Engine; a behaviour keeps the flags, counters and
 * named slots that Engine works on.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

const std::string& Component::Name() const {
    return _gameObject ? _gameObject->Name() : _name;
}

void Component::SetName(std::string name) {
    if (_gameObject)
        _gameObject->SetName(std::move(name));
    else
        _name = std::move(name);
}

// --- Behaviour life cycle --------------------------------------------------------------------

Behaviour::~Behaviour() = default;

void Behaviour::Attached() {
    RefreshState();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (gameObject()) RefreshState();
}

// _awakened and _enabledState are set before the callbacks they stand for, because Awake, OnEnable
// and OnDisable may call SetEnabled and re-enter here; the inner call then sees the new state and
// repeats nothing. Awake needs only an active object, so a disabled behaviour still gets it.
void Behaviour::RefreshState() {
    GameObject* go = gameObject();
    if (!go) return;
    Engine& engine = Engine::Instance();
    const bool active = go->activeInHierarchy() && !_destroying;
    if (active && !_awakened) {
        _awakened = true;
        Awake();
    }
    // Read the state again: Awake may have disabled, deactivated or destroyed us.
    const bool stillActive = go->activeInHierarchy() && !_destroying;
    const bool desired = _enabled && stillActive;
    if (desired != _enabledState) {
        _enabledState = desired;
        if (desired) {
            if (!_started)
                engine.QueueStart(this);
            else
                engine.AddUpdate(this);
            OnEnable();
        } else {
            engine.RemoveUpdate(this);
            OnDisable();
        }
    }
    // Disabling alone leaves routines running. The state is read afresh because OnEnable or
    // OnDisable may have changed it.
    if (!(go->activeInHierarchy() && !_destroying) && _routineCount > 0) StopAllCoroutines();
}

void Behaviour::Detaching() {
    RefreshState();  // OnDisable when it was enabled; stops routines
    if (_awakened) OnDestroy();
    StopAllCoroutines();
    CancelInvoke();
    Engine& engine = Engine::Instance();
    // CancelInvoke has counted the open calls as stale; this detaches their entries, which would
    // otherwise point to this behaviour and its slots after both are freed.
    engine.PurgeInvokes(this);
    engine.ForgetBehaviour(this);
}

// --- delayed calls -----------------------------------------------------------------------------

Behaviour::InvokeSlot* Behaviour::FindSlot(std::string_view name) const {
    for (auto& slot : _invokes)
        if (slot->name == name) return slot.get();
    return nullptr;
}

void Behaviour::RegisterInvoke(std::string_view name, std::function<void()> method) {
    if (InvokeSlot* slot = FindSlot(name)) {
        // The slot stays the same, so calls already scheduled under this name will run the new
        // function.
        slot->method = std::move(method);
        return;
    }
    // Engine's entries hold the slot's raw address, so each slot has its own allocation and stays
    // put when the vector grows.
    auto slot = std::make_unique<InvokeSlot>();
    slot->name = std::string(name);
    slot->method = std::move(method);
    _invokes.push_back(std::move(slot));
}

void Behaviour::Schedule(std::string_view name, float delay, float rate) {
    if (_destroying || IsDestroyed()) return;
    InvokeSlot* slot = FindSlot(name);
    if (!slot || !slot->method) {
        Log::Error("Trying to Invoke method: " + Name() + "." + std::string(name) + " couldn't be called.");
        return;
    }
    ++slot->pending;
    Engine::Instance().ScheduleInvoke(this, slot, slot->generation, delay < 0 ? 0 : delay, rate);
}

void Behaviour::Invoke(std::string_view name, float delay) {
    Schedule(name, delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate) {
    // The negated test also turns away NaN. Engine would take a rate of zero as a single call, and
    // a tiny rate would make RunInvokes repeat the call a huge number of times to catch up with
    // one frame.
    if (!(rate > 0.00001f)) {
        Log::Error("Invoke repeat rate has to be larger than 0.00001F (" + std::string(name) + ")");
        return;
    }
    Schedule(name, delay, rate);
}

void Behaviour::CancelInvoke(std::string_view name) {
    InvokeSlot* slot = FindSlot(name);
    if (!slot || slot->pending == 0) return;
    Engine::Instance().NoteCancelled(slot->pending);
    slot->pending = 0;
    // The entries stay in Engine's heap but no longer match. With two calls scheduled at
    // generation 0, cancelling adds 2 to the stale count, and an Invoke made afterwards carries
    // generation 1 and still runs.
    ++slot->generation;
}

void Behaviour::CancelInvoke() {
    for (auto& slot : _invokes) {
        if (slot->pending == 0) continue;
        Engine::Instance().NoteCancelled(slot->pending);
        slot->pending = 0;
        ++slot->generation;
    }
}

bool Behaviour::IsInvoking(std::string_view name) const {
    InvokeSlot* slot = FindSlot(name);
    return slot && slot->pending > 0;
}

bool Behaviour::IsInvoking() const {
    for (auto& slot : _invokes)
        if (slot->pending > 0) return true;
    return false;
}

// --- routines ----------------------------------------------------------------------------------

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return {};
    GameObject* go = gameObject();
    if (!go || _destroying || !go->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
        return {};
    }
    return Engine::Instance().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (handle) Engine::Instance().StopRoutine(this, handle.id);
}

void Behaviour::StopAllCoroutines() {
    if (_routineCount > 0) Engine::Instance().StopRoutines(this);
}

}  // namespace engine
