// One pool of equal objects: copies of a sample, inactive until taken. Taking an object is a scan
// for the first inactive one; when every object is in use the pool grows by one copy of its first
// object. An object destroyed behind the pool's back is skipped with an error line, never handed
// out.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace zavik {

class PoolObject;

class ObjectPooling : public engine::Behaviour {
public:
    static const char* ClassName() { return "ObjectPooling"; }

    // `count` copies of `sample` under `objectsParent`.
    void Initialize(int count, PoolObject* sample, engine::Transform* objectsParent, bool deepCopy);
    // One more copy of `sample`, inactive, under `objectsParent`; null when the sample cannot be copied.
    PoolObject* AddObject(PoolObject* sample, engine::Transform* objectsParent);
    // The first inactive object (inactive still: the caller activates it), growing the pool when
    // every one is in use; null when the pool can make no object.
    PoolObject* GetObject();
    // The live objects, in pool order.
    std::vector<PoolObject*> GetAllObjects() const;
    // Destroys every object of the pool and empties its list.
    void DestroyAll();

    std::vector<engine::Ref<PoolObject>> objects;
    engine::Ref<engine::Transform> objectsParent;

private:
    bool _deepCopy = false;
};

}  // namespace zavik
