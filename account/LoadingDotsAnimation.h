// The moving dots of the loading look: each time they are shown the dots slide in from the left
// one after the other (the last dot first), pause, and slide out to the right in the same order,
// over and over. Hiding them stops the sequence.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace zavik {

class ApplySafeArea;

class LoadingDotsAnimation : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> Dots;
    std::vector<engine::Vec2> InPoses;
    engine::Ref<ApplySafeArea> SafeArea;
    engine::Ease EaseType1 = engine::Ease::InOutCubic;
    engine::Ease EaseType2 = engine::Ease::InOutCubic;
    float _timeScale = 1;
    float _duration = 0.5f;
    float _shift = 0.1f;

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
