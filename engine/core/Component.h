#pragma once
// Component: a part of a scene object (its transform, a view, a service). Behaviour: a component
// with the life cycle and per-frame calls the frame loop drives:
//   Awake      when added to an active object, or at the object's first activation;
//   OnEnable   after Awake and on every later activation or enabling;
//   Start      once, before the first Update the behaviour gets (the next frame's start pass);
//   Update / LateUpdate  every frame while active and enabled (only for classes that override
//              them: the frame loop keeps flat lists of those);
//   OnDisable  on deactivation, disabling, and before OnDestroy;
//   OnDestroy  when destroyed (only if Awake ran);
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit  on every awake behaviour.
// Delayed calls by name run in game time and die with the behaviour; they keep running while the
// object is inactive. Routines stop when the behaviour is destroyed or its object deactivated.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    ~Component() override;

    // The owning scene object; null only inside the component's constructor.
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    const std::string& Name() const override;
    void SetName(std::string name) override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Object;
    friend class Behaviour;
    // Called by GameObject once the component is attached.
    virtual void Attached() {}
    // Teardown callbacks before the component is freed.
    virtual void Detaching() {}
    // The owner's active-in-hierarchy state changed.
    virtual void RefreshState() {}

    GameObject* _gameObject = nullptr;
    bool _destroying = false;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _enabledState; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    // --- delayed calls by name ---
    // Names a member function for Invoke; registering a name again replaces its function.
    void RegisterInvoke(std::string_view name, std::function<void()> method);
    // Same, for a member function of this behaviour's class: RegisterInvoke("DrawReady", &Game::DrawReady).
    template <class T>
    void RegisterInvoke(std::string_view name, void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "a member function of this behaviour");
        T* self = static_cast<T*>(this);
        RegisterInvoke(name, std::function<void()>([self, method] { (self->*method)(); }));
    }
    void Invoke(std::string_view name, float delay);
    // First call after `delay`, then every `rate` seconds; rate must be positive.
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // --- routines ---
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    bool started() const { return _started; }

protected:
    Behaviour() = default;

private:
    friend class GameObject;
    friend class Engine;

    struct InvokeSlot {
        std::string name;
        std::function<void()> method;
        std::uint32_t generation = 0;
        int pending = 0;  // scheduled calls not yet made (a repeating call counts once)
    };

    void Attached() override;
    void Detaching() override;
    void RefreshState() override;
    InvokeSlot* FindSlot(std::string_view name) const;
    void Schedule(std::string_view name, float delay, float rate);

    bool _enabled = true;
    bool _enabledState = false;  // OnEnable called without a matching OnDisable
    bool _awakened = false;
    bool _started = false;
    bool _pendingStart = false;
    bool _wantsUpdate = false;
    bool _wantsLateUpdate = false;
    int _updateIndex = -1;
    int _lateUpdateIndex = -1;
    int _routineCount = 0;
    int _pendingInvokes = 0;
    std::vector<std::unique_ptr<InvokeSlot>> _invokes;
};

}  // namespace engine

// Registers a member function of the calling behaviour under its own name.
#define ENGINE_REGISTER_INVOKE(method) RegisterInvoke(#method, [this] { this->method(); })
