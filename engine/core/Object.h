#pragma once
// Base of every scene object and component: an instance id, a name, and the shared "alive" token
// that Ref<T> watches so that a handle reads null once its target is destroyed.

#include <memory>
#include <string>

namespace engine {

class GameObject;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int InstanceId() const { return _instanceId; }
    // A component shares the name of its scene object.
    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    // True once the object has been torn down (its destructor is running or ran). Code that may
    // outlive an object holds a Ref<T> rather than asking a raw pointer.
    bool IsDestroyed() const { return !*_alive; }

    const std::shared_ptr<const bool>& AliveToken() const { return _aliveView; }

    // Destroys a scene object (with its children and components) or a single component at the end
    // of the current frame, or `delay` seconds of game time later.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once; for tests and teardown. Never call it on an object whose code is running.
    static void DestroyImmediate(Object* object);
    // Moves a root scene object (or the root object of a component) into the persistent scene, so
    // that loading another scene does not destroy it.
    static void DontDestroyOnLoad(Object* object);

protected:
    Object();
    explicit Object(std::string name);
    void MarkDestroyed() { *_alive = false; }

    std::string _name;

private:
    int _instanceId;
    std::shared_ptr<bool> _alive;
    std::shared_ptr<const bool> _aliveView;
};

}  // namespace engine
