/*
 * OnEnable sets the deadline afresh, so a reused object gets its full Timeout again; LateUpdate
 * compares it with game time kept as a double.
 */
#include "table/RecycleAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "table/PoolObject.h"

namespace zavik {

void RecycleAfterTime::OnEnable() {
    _endTime = engine::Time().timeAsDouble() + Timeout;
}

void RecycleAfterTime::LateUpdate() {
    if (engine::Time().timeAsDouble() < _endTime) return;
    if (auto* pooled = GetComponent<PoolObject>())
        pooled->ReturnToPool();
    else
        gameObject()->SetActive(false);
}

}  // namespace zavik
