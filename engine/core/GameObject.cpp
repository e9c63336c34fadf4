/*
 * Builds scene objects, works out which are active, and takes them apart. Creation hands the
 * object to the engine, lists it as a scene root and only then parents it; components enter
 * through Attach. Activity is cached per object and pushed down the tree by
 * RefreshActiveInHierarchy, which TearDown also uses to disable a subtree before detaching and
 * freeing it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene, bool ui) : Object(std::move(name)), _scene(scene) {
    std::unique_ptr<Component> t;
    if (ui)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    // The transform bypasses Attach, so its owner is set by hand. Being first in the list makes it
    // the last component the destructor frees.
    t->_gameObject = this;
    _transform = static_cast<Transform*>(t.get());
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Free components last-added first; the transform goes last.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::CreateIn(Scene* scene, std::string name, Transform* parent, bool ui) {
    if (parent) scene = parent->gameObject()->scene();
    GameObject* go =
        Engine::Instance().Register(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, ui)));
    scene->AddRoot(go);
    if (parent) go->_transform->SetParent(parent, false);
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateIn(&SceneManager::GetActiveScene(), std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return CreateIn(&SceneManager::GetActiveScene(), std::move(name), parent, true);
}

GameObject* GameObject::ParentObject() const {
    Transform* p = _transform->Parent();
    return p ? p->gameObject() : nullptr;
}

// Owner, update flags and list entry are set before Attached runs, so the callback can already
// find the component through its object.
Component* GameObject::Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate) {
    Component* c = component.get();
    c->_gameObject = this;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->_wantsUpdate = wantsUpdate;
        b->_wantsLateUpdate = wantsLateUpdate;
    }
    _components.push_back(std::move(component));
    c->Attached();
    return c;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

// Turning on a child under an inactive parent still computes false, which equals the cached value,
// so no callback runs. The same early return skips a switched-off child and its subtree. The loops
// use indices because callbacks can grow the lists.
void GameObject::RefreshActiveInHierarchy() {
    GameObject* parent = ParentObject();
    const bool now = _activeSelf && !_tearingDown && (!parent || parent->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Callbacks may add components or children, or flip the state again; each refresh reads the
    // current state, so the last one wins and nothing is called twice for one change.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshState();
    auto& children = _transform->_children;
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* child : _transform->_children) child->gameObject()->SetSceneRecursive(scene);
}

bool GameObject::VisitComponents(bool recurse, bool includeInactive, Visitor visitor, void* context) const {
    // True means carry on: an inactive object is skipped with its subtree, but its siblings are
    // still visited.
    if (!includeInactive && !_activeInHierarchy) return true;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroying) continue;
        if (!visitor(context, c)) return false;
    }
    if (recurse) {
        auto& children = _transform->_children;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!children[i]->gameObject()->VisitComponents(true, includeInactive, visitor, context)) return false;
    }
    return true;
}

namespace {
// Lists parents before children: A with children B and D, and C under B, gives A, B, C, D.
// TearDown frees in reverse: D, C, B, A.
void MarkTearingDown(GameObject* go, std::vector<GameObject*>& order) {
    order.push_back(go);
    for (Transform* child : go->transform()->children()) MarkTearingDown(child->gameObject(), order);
}
}  // namespace

void GameObject::TearDown() {
    if (_tearingDown) return;
    // Whole subtree first: everything is disabled before anything is destroyed.
    std::vector<GameObject*> subtree;
    MarkTearingDown(this, subtree);
    for (GameObject* go : subtree) {
        go->_tearingDown = true;
        go->_destroyPending = true;
    }
    // With _tearingDown already set throughout the subtree, a SetActive(true) from a callback
    // can't switch any of it back on.
    RefreshActiveInHierarchy();
    // Parents before children, in hierarchy order.
    for (GameObject* go : subtree) {
        for (std::size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (c->_destroying) continue;
            // Set before the callback so lookups skip the component and a nested DestroyImmediate
            // on it returns at once.
            c->_destroying = true;
            c->Detaching();
        }
    }
    // Unlink and free from the leaves up, so no transform is freed while it still has children.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        // Children created during the callbacks above were never torn down; take them along.
        while (!go->_transform->_children.empty()) {
            GameObject* late = go->_transform->_children.back()->gameObject();
            late->TearDown();
        }
        go->_transform->DetachFromParent();
        // The object is freed at the end of each pass. The last pass frees `this`, so no member
        // may be touched after the loop.
        std::unique_ptr<GameObject> doomed = Engine::Instance().Unregister(go);
    }
}

}  // namespace engine
