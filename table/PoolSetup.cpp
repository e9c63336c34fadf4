/*
 * Remembers the pools it registered and tears them down when destroyed.
 */
#include "table/PoolSetup.h"

#include "table/ObjectPooling.h"

namespace zavik {

void PoolSetup::AddPoolPart(PoolManager::PoolPart part) {
    // A refused duplicate isn't kept, so OnDestroy leaves the other owner's pool alone.
    if (PoolManager::AddPart(part)) pools.push_back(part);
}

void PoolSetup::OnDestroy() {
    for (PoolManager::PoolPart& part : pools) {
        if (ObjectPooling* pool = part.ferula.Get()) {
            pool->DestroyAll();
            PoolManager::RemovePart(pool);
        }
    }
    PoolManager::RemovePart(nullptr);
    pools.clear();
}

}  // namespace zavik
