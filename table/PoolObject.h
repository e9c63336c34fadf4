// The mark of a pooled object. It also carries the template the object was built from, which is
// how a pool copies an object: our scene objects are made by code, so a copy is a fresh build of
// the same template (every card gets its own mesh, which is what a deep copy has to give).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace zavik {

class PoolObject : public engine::Behaviour {
public:
    static const char* ClassName() { return "PoolObject"; }

    PoolObject() = default;
    explicit PoolObject(engine::Prefab model) : Model(std::move(model)) {}

    // Deactivates the object and takes it out of its parent; it waits at the scene's top level,
    // inactive, until it is taken again.
    void ReturnToPool();

    engine::Prefab Model;
};

}  // namespace zavik
