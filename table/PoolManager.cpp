/*
 * Keeps a static list of named pools, each an ObjectPooling component on its own object under a
 * shared "Pool" root. AddPart builds a pool and lists it, and GetObject finds it by name. An entry
 * whose pool Ref has gone empty counts as absent, which frees its name.
 */
#include "table/PoolManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "table/ObjectPooling.h"
#include "table/PoolObject.h"

namespace zavik {

void PoolManager::DropDeadParts() {
    std::erase_if(pools, [](const PoolPart& part) { return !part.ferula; });
}

bool PoolManager::AddPart(PoolPart& part) {
    // Must come before the name check, or a destroyed pool would still block its name.
    DropDeadParts();
    if (!objectsParent) objectsParent = engine::GameObject::Create("Pool");
    for (const PoolPart& known : pools)
        if (known.name == part.name) return false;
    engine::GameObject* poolObject = engine::GameObject::Create(part.name, objectsParent->transform());
    auto* pool = poolObject->AddComponent<ObjectPooling>();
    pool->Initialize(part.count, part.sample.Get(), poolObject->transform(), part.deepCopy);
    // Also written to the caller's part, which is how PoolSetup later finds the pool. It must
    // precede push_back, which stores a copy.
    part.ferula = pool;
    pools.push_back(part);
    return true;
}

engine::GameObject* PoolManager::GetObject(const std::string& name) {
    for (PoolPart& part : pools) {
        if (part.name != name) continue;
        ObjectPooling* pool = part.ferula.Get();
        if (!pool) return nullptr;
        PoolObject* object = pool->GetObject();
        if (!object) return nullptr;
        // Objects put back by ReturnToPool are inactive.
        object->gameObject()->SetActive(true);
        return object->gameObject();
    }
    return nullptr;
}

std::vector<PoolManager::PoolPart> PoolManager::GetPoolParts() {
    DropDeadParts();
    return pools;
}

void PoolManager::RemovePart(const ObjectPooling* pool) {
    // Dead entries go too, so a null pool removes just those.
    std::erase_if(pools, [pool](const PoolPart& part) { return !part.ferula || part.ferula.Get() == pool; });
}

bool PoolManager::HasPool(const std::string& name) {
    return std::any_of(pools.begin(), pools.end(),
                       [&](const PoolPart& part) { return part.name == name && part.ferula; });
}

void PoolManager::ResetForTests() {
    pools.clear();
    objectsParent.Reset();
}

}  // namespace zavik
