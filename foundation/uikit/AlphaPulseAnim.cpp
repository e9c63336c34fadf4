/*
 * Fades an image in an endless yoyo loop. Start builds the sequence, and the enable and disable
 * hooks only resume or pause it, so they check that it is active in case they run before Start.
 */
#include "foundation/uikit/AlphaPulseAnim.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void AlphaPulseAnim::Start() {
    engine::Image* image = Image.Get();
    if (!image) return;
    image->SetColor(engine::Color::white());
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.SetAutoKill(false);
    _sequence.Append(engine::Tweens::Fade(image, 0.f, Duration).SetEase(engine::Ease::InOutCubic));
    _sequence.SetLoops(-1, engine::LoopType::Yoyo);
    // Keeps a widget that is already inactive from pulsing until OnEnable resumes it.
    if (!isActiveAndEnabled()) _sequence.Pause();
}

void AlphaPulseAnim::OnEnable() {
    if (_sequence.IsActive()) _sequence.PlayForward();
}

void AlphaPulseAnim::OnDisable() {
    if (uikit::ShouldCleanUp() && _sequence.IsActive()) _sequence.Pause();
}

void AlphaPulseAnim::OnDestroy() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik
