/*
 * Gives objects their ids and alive flag, and holds the entry points that destroy them or move
 * them to the persistent scene. Destroy only queues the object with the engine, while
 * DestroyImmediate tears down a game object or detaches and frees a single component on the spot.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Incremented before use, so ids start at 1. It has no lock, so objects must be constructed on one
// thread.
int nextInstanceId = 0;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(++nextInstanceId), _alive(std::make_shared<bool>(true)), _aliveView(_alive) {}

Object::~Object() {
    MarkDestroyed();
}

void Object::Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    Engine::Instance().QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_tearingDown) return;
        go->TearDown();
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component || component->_destroying) return;
    GameObject* owner = component->gameObject();
    if (!owner) return;
    if (component == owner->transform()) {
        Log::Error("Can't destroy the Transform of '" + owner->Name() + "'; destroy the game object instead.");
        return;
    }
    component->_destroying = true;
    component->Detaching();
    // Searched only after Detaching, since that callback may change the list and make an earlier
    // position stale.
    auto& list = owner->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            // Moved out before the erase, so the component's destructor runs when the list no
            // longer holds it.
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            break;  // `doomed` frees the component here
        }
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go || go->IsDestroyed()) return;
    if (go->transform()->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene& persistent = SceneManager::PersistentScene();
    // Stops a second call from listing the object as a root twice.
    if (go->scene() == &persistent) return;
    // The old scene must be read before SetSceneRecursive overwrites the pointer.
    go->scene()->RemoveRoot(go);
    persistent.AddRoot(go);
    go->SetSceneRecursive(&persistent);
}

}  // namespace engine
