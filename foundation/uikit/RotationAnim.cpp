/*
 * Spins a rectangle with one endlessly looping tween that Start builds and the enable and disable
 * callbacks resume and pause.
 */
#include "foundation/uikit/RotationAnim.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void RotationAnim::Start() {
    engine::RectTransform* rect = Rect.Get();
    if (!rect) return;
    // fmod keeps the sign, so -450 becomes -90 and then 270.
    float angle = std::fmod(rect->localRotation().z, 360.f);
    if (angle < 0) angle += 360;
    rect->SetLocalRotation({rect->localRotation().x, rect->localRotation().y, angle});
    const engine::Vec3 end{rect->localRotation().x, rect->localRotation().y, angle + (Clockwise ? -360.f : 360.f)};
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.SetAutoKill(false);
    _sequence.Append(engine::Tweens::LocalRotate(rect, end, Duration, engine::RotateMode::FastBeyond360)
                         .SetEase(engine::Ease::Linear));
    // Each restart jumps back by exactly one full turn, which looks the same, so no seam shows.
    _sequence.SetLoops(-1, engine::LoopType::Restart);
    if (!isActiveAndEnabled()) _sequence.Pause();
}

void RotationAnim::OnEnable() {
    // Covers an enable that comes before Start has built the sequence.
    if (_sequence.IsActive()) _sequence.PlayForward();
}

void RotationAnim::OnDisable() {
    if (uikit::ShouldCleanUp() && _sequence.IsActive()) _sequence.Pause();
}

void RotationAnim::OnDestroy() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik
