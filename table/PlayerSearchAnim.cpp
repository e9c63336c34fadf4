/*
 * Builds one looping tween sequence the first time the object is enabled, then plays, pauses and
 * finally kills that same sequence as the component's state changes. The ring's full turn and the
 * eight fades are both cut from _duration, so they restart together.
 */
#include "table/PlayerSearchAnim.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void PlayerSearchAnim::Build() {
    _built = true;
    engine::Image* dummy = Dummy.Get();
    engine::Text* text = SearchingText.Get();
    if (dummy) dummy->SetColor(engine::Color(1, 1, 1, 0.8f));
    if (text) text->SetColor(engine::Color(1, 1, 1, 0.8f));
    _sequence = engine::Tweens::Sequence();
    if (engine::RectTransform* ring = Ring.Get())
        _sequence.Insert(
            0, engine::Tweens::LocalRotate(ring, engine::Vec3(0, 0, 360), _duration, engine::RotateMode::FastBeyond360)
                   .SetEase(engine::Ease::Linear));
    // 8.66 s / 8 gives about 1.08 s a step. Even steps fade down and odd ones return to 0.8, the
    // alpha set above, so the loop restarts without a jump.
    const float step = _duration / 8;
    for (int k = 0; k < 8; ++k) {
        const bool high = k % 2 == 1;
        if (dummy)
            _sequence.Insert(k * step,
                             engine::Tweens::Fade(dummy, high ? 0.8f : 0.5f, step).SetEase(engine::Ease::Linear));
        if (text)
            _sequence.Insert(k * step,
                             engine::Tweens::Fade(text, high ? 0.8f : 0.6f, step).SetEase(engine::Ease::Linear));
    }
    _sequence.SetLoops(-1, engine::LoopType::Restart);
    _sequence.SetAutoKill(false);
}

void PlayerSearchAnim::OnEnable() {
    if (!_built) Build();
    _sequence.Play();
}

void PlayerSearchAnim::OnDisable() {
    if (uikit::ShouldCleanUp()) _sequence.Pause();
}

void PlayerSearchAnim::OnDestroy() {
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

}  // namespace zavik
