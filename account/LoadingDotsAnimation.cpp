/*
 * Builds an endless sequence each time the dots are enabled and kills it when they are disabled,
 * since a sequence with endless loops does not finish by itself.
 */
#include "account/LoadingDotsAnimation.h"

#include "engine/tween/Tweens.h"
#include "foundation/screen/ApplySafeArea.h"

namespace zavik {

void LoadingDotsAnimation::OnEnable() {
    _sequence.Kill();
    const float a = (SafeArea ? SafeArea->SafeWidth() : 750.0f) * 0.5f;
    // With either list empty n is 0 and the loop never runs, so n - 1 - k cannot wrap around.
    const std::size_t n = std::min(Dots.size(), InPoses.size());
    _sequence = engine::Tweens::Sequence();
    for (std::size_t k = 0; k < n; ++k) {
        engine::RectTransform* dot = Dots[k].Get();
        if (dot == nullptr) continue;
        const engine::Vec2 rest = InPoses[k];
        dot->SetAnchoredPosition(engine::Vec2(rest.x - a - 200, rest.y));
        // Three dots with _shift 0.1 start at 0.2, 0.1 and 0 s, so the last one leads.
        const float s = _shift * static_cast<float>(n - 1 - k);
        _sequence.Insert(s, engine::Tweens::AnchorPosX(dot, rest.x, _duration).SetEase(EaseType1));
        _sequence.Insert(_duration + s,
                         engine::Tweens::AnchorPosX(dot, a + rest.x + 200, _duration).SetEase(EaseType2));
    }
    _sequence.SetTimeScale(_timeScale).SetLoops(-1, engine::LoopType::Restart).SetTarget(this);
}

void LoadingDotsAnimation::OnDisable() {
    _sequence.Kill();
}

}  // namespace zavik
