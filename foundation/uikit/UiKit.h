// Small helpers shared by the UI kit's widgets.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "foundation/services/Managers.h"

namespace zavik::uikit {

// Whether a widget that is going away should still undo what it did (kill its sequence, leave
// an event). Once the service holder is gone the application is ending and nothing is undone.
inline bool ShouldCleanUp() {
    return !Managers::IsQuitting();
}

inline engine::RectTransform* RectOf(engine::GameObject* object) {
    return object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
}

inline void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The scene's first instance wins: `self` becomes `instance` unless another live one holds it, in
// which case `message` (when given) is logged and self's object destroyed. True when self is the
// instance.
template <class T>
bool ClaimFirstInstance(engine::Ref<T>& instance, T* self, const char* message) {
    if (instance && instance.Get() != self) {
        if (message) engine::Log::Info(message);
        engine::Object::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

// Kills a widget's running sequence (without completing it) and forgets it.
inline void KillSequence(engine::Sequence& sequence) {
    if (sequence.IsActive()) sequence.Kill();
    sequence = engine::Sequence();
}

}  // namespace zavik::uikit
