// The registry of named object pools that hold the table's card objects, one pool per deck (named
// by the deck skin's code name). The first registration of a name wins; a later one with the same
// name is ignored. The registry is static and outlives a table scene: the setup that registered a
// part takes it out again when it is destroyed (PoolSetup), and a part whose pool is gone is
// treated as absent, so a destroyed object is never handed out and a reloaded table can register
// its pools afresh.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace zavik {

class ObjectPooling;
class PoolObject;

class PoolManager {
public:
    struct PoolPart {
        std::string name;
        engine::Ref<PoolObject> sample;  // the object to copy
        int count = 0;                   // initial size
        bool deepCopy = false;
        engine::Ref<ObjectPooling> ferula;  // the pool built for it
    };

    // Builds the pool of a part under the "Pool" root and registers it; ignored when a live part
    // of that name is registered. Returns whether the part was registered.
    static bool AddPart(PoolPart& part);
    // The next free object of the named pool, activated; null when no live pool has that name.
    static engine::GameObject* GetObject(const std::string& name);
    static std::vector<PoolPart> GetPoolParts();
    // Takes the part of that pool out of the registry (the pool's objects are the caller's).
    static void RemovePart(const ObjectPooling* pool);
    static bool HasPool(const std::string& name);
    static void ResetForTests();

private:
    static void DropDeadParts();

    static inline std::vector<PoolPart> pools;
    static inline engine::Ref<engine::GameObject> objectsParent;
};

}  // namespace zavik
