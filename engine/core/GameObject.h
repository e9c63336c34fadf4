#pragma once
// A scene object: a name, an active flag, a transform (every object has one), components, and
// children through its transform. Objects are owned by the engine and belong to one scene;
// Destroy is deferred to the end of the frame.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class Transform;
class RectTransform;

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an object in the active scene, or under `parent` (and in its scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a RectTransform for the canvas UI.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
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

    Transform* transform() const { return _transform; }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    void SetActive(bool active);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    Scene* scene() const { return _scene; }
    // True between Destroy and the end-of-frame teardown.
    bool IsDestroyPending() const { return _destroyPending; }
    // The scene object of the parent transform, or null for a root object.
    GameObject* ParentObject() const;

    int tag = 0;
    int layer = 0;

    // Visits components of this object and, when `recurse`, of its descendants (depth first);
    // inactive objects are skipped unless `includeInactive`. The visitor returns false to stop.
    using Visitor = bool (*)(void* context, Component* component);
    bool VisitComponents(bool recurse, bool includeInactive, Visitor visitor, void* context) const;

private:
    friend class Object;
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;

    GameObject(std::string name, Scene* scene, bool ui);
    static GameObject* CreateIn(Scene* scene, std::string name, Transform* parent, bool ui);
    Component* Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate);
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    // The teardown: callbacks, children, components, then removal from the engine.
    void TearDown();

    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _tearingDown = false;
    int _registryIndex = -1;
};

namespace detail {
template <class T>
bool CollectFirst(void* ctx, Component* c) {
    if (auto* t = dynamic_cast<T*>(c)) {
        *static_cast<T**>(ctx) = t;
        return false;
    }
    return true;
}
template <class T>
bool CollectAll(void* ctx, Component* c) {
    if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
    return true;
}
// Whether T (or a class between T and Behaviour) declares its own Update / LateUpdate: the type
// of &T::Update is then not a pointer to a member of Behaviour. When the override is not public
// the test cannot look, and the behaviour is put in the list anyway (a harmless virtual call).
template <class T, class = void>
struct DeclaresUpdate : std::true_type {};
template <class T>
struct DeclaresUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>> {};
template <class T, class = void>
struct DeclaresLateUpdate : std::true_type {};
template <class T>
struct DeclaresLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>> {};
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return DeclaresUpdate<T>::value;
    else
        return false;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return DeclaresLateUpdate<T>::value;
    else
        return false;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = owned.get();
    Attach(std::move(owned), detail::OverridesUpdate<T>(), detail::OverridesLateUpdate<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    VisitComponents(false, true, &detail::CollectAll<T>, &out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents(true, includeInactive, &detail::CollectFirst<T>, &found);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponents(true, includeInactive, &detail::CollectAll<T>, &out);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject ? _gameObject->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject ? _gameObject->GetComponentInParent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject())
        if (auto* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine

// Every user of scene objects also reaches their transforms.
#include "engine/core/Transform.h"
