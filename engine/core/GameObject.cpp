#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene, bool ui) : Object(std::move(name)), scene_(scene) {
    std::unique_ptr<Component> t;
    if (ui)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = static_cast<Transform*>(t.get());
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Free components last-added first; the transform goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::CreateIn(Scene* scene, std::string name, Transform* parent, bool ui) {
    if (parent) scene = parent->gameObject()->scene();
    GameObject* go = Engine::Instance().Register(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, ui)));
    scene->AddRoot(go);
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateIn(&SceneManager::GetActiveScene(), std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return CreateIn(&SceneManager::GetActiveScene(), std::move(name), parent, true);
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->Parent();
    return p ? p->gameObject() : nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->wantsUpdate_ = wantsUpdate;
        b->wantsLateUpdate_ = wantsLateUpdate;
    }
    components_.push_back(std::move(component));
    c->Attached();
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    GameObject* parent = ParentObject();
    const bool now = activeSelf_ && !tearingDown_ && (!parent || parent->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Callbacks may add components or children, or flip the state again; each refresh reads the
    // current state, so the last one wins and nothing is called twice for one change.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshState();
    auto& children = transform_->children_;
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->children_) child->gameObject()->SetSceneRecursive(scene);
}

bool GameObject::VisitComponents(bool recurse, bool includeInactive, Visitor visitor, void* context) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (!visitor(context, c)) return false;
    }
    if (recurse) {
        auto& children = transform_->children_;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!children[i]->gameObject()->VisitComponents(true, includeInactive, visitor, context)) return false;
    }
    return true;
}

namespace {
void MarkTearingDown(GameObject* go, std::vector<GameObject*>& order) {
    order.push_back(go);
    for (Transform* child : go->transform()->children()) MarkTearingDown(child->gameObject(), order);
}
}  // namespace

void GameObject::TearDown() {
    if (tearingDown_) return;
    // Whole subtree first: everything is disabled before anything is destroyed.
    std::vector<GameObject*> subtree;
    MarkTearingDown(this, subtree);
    for (GameObject* go : subtree) {
        go->tearingDown_ = true;
        go->destroyPending_ = true;
    }
    RefreshActiveInHierarchy();
    // Parents before children, in hierarchy order.
    for (GameObject* go : subtree) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroying_) continue;
            c->destroying_ = true;
            c->Detaching();
        }
    }
    // Unlink and free from the leaves up, so no transform is freed while it still has children.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        // Children created during the callbacks above were never torn down; take them along.
        while (!go->transform_->children_.empty()) {
            GameObject* late = go->transform_->children_.back()->gameObject();
            late->TearDown();
        }
        go->transform_->DetachFromParent();
        std::unique_ptr<GameObject> doomed = Engine::Instance().Unregister(go);
    }
}

}  // namespace engine
