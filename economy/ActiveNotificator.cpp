/*
 * Turns the component's enable and disable callbacks into StateChanged events; the quit callback
 * sets a static flag, shared by all instances, that silences the disable events after it.
 */
#include "economy/ActiveNotificator.h"

#include "engine/core/GameObject.h"
#include "foundation/services/Managers.h"

namespace zavik {

bool ActiveNotificator::IsActive() const {
    if (Managers::IsQuitting()) return false;
    const engine::GameObject* object = gameObject();
    return object != nullptr && object->activeInHierarchy();
}

void ActiveNotificator::OnEnable() {
    StateChanged.Invoke(true);
}

void ActiveNotificator::OnDisable() {
    if (quitting) return;
    StateChanged.Invoke(false);
}

void ActiveNotificator::OnApplicationQuit() {
    quitting = true;
}

}  // namespace zavik
