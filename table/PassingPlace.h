// The transfer-place marker: shown on the extra slot the defender may pass the attack on to, with
// a ring that fills while a transfer is still refused after the last hit or transfer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace zavik {

class SpriteFill;
class SpriteHighlight;

class PassingPlace : public engine::Behaviour {
public:
    static const char* ClassName() { return "PassingPlace"; }

    void SetActive(bool active);
    // Slides the marker to a world position; the match's speed-up does not apply.
    void PlayMove(engine::Vec3 targetPosition, float duration, float delay);
    // Puts the marker there at once.
    void Locate(engine::Vec3 targetPosition);
    void PlayPassingBlock();
    void SetDefaultState();
    void KillAnimations();

    bool IsShown() const;

    engine::Ref<zavik::SpriteHighlight> SpriteHighlight;
    engine::Ref<engine::GameObject> Container;
    engine::Ref<SpriteFill> PassingBlockTimer;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
    engine::Tween _sequencePassing;
    engine::EaseFunction _defaultCurve;
    engine::Vec3 _animationTargetPosition;
};

}  // namespace zavik
