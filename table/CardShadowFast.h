// Keeps a card's shadow under the card every frame, after everything has moved: the shadow sits
// 91 units behind the card body and slides down and to the left as the card grows beyond the
// scale of a card on the table (0.547), as if the light came from the upper right.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace zavik {

class CardShadowFast : public engine::Behaviour {
public:
    static const char* ClassName() { return "CardShadowFast"; }
    // The scale at which the shadow lies straight under the card.
    static constexpr float kNeutralScale = 0.547f;
    static constexpr float kDepthBehind = 91.0f;

    CardShadowFast() = default;

    // The card body the shadow follows (its world position and local scale).
    engine::Ref<engine::Transform> transformContainer;
    // The shadow's diagonal offset per unit of scale.
    float delta = 100.0f;

    void LateUpdate() override;
};

}  // namespace zavik
