/*
 * Returning an object deactivates and detaches it without destroying it.
 */
#include "table/PoolObject.h"

#include "engine/core/GameObject.h"

namespace zavik {

void PoolObject::ReturnToPool() {
    gameObject()->SetActive(false);
    transform()->SetParent(nullptr);
}

}  // namespace zavik
