// The note shown after a text was copied: each time it is enabled it appears at full alpha,
// fades out over Duration (in-out cubic) and then hides its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace zavik {

class CopiedLabelAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> Group;
    float Duration = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
