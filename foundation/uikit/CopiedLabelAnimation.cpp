/*
 * Plays a one-shot fade on every enable and deactivates its own object at the end, so showing the
 * note again means activating the object.
 */
#include "foundation/uikit/CopiedLabelAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void CopiedLabelAnimation::OnEnable() {
    uikit::KillSequence(_sequence);
    engine::CanvasGroup* group = Group.Get();
    if (!group) return;
    group->SetAlpha(1);
    // The callback holds a reference it can test, in case the object is gone when the fade ends.
    engine::Ref<engine::GameObject> self(gameObject());
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.Append(engine::Tweens::Fade(group, 0.f, Duration).SetEase(engine::Ease::InOutCubic));
    _sequence.AppendCallback([self] {
        if (self) self->SetActive(false);
    });
}

void CopiedLabelAnimation::OnDisable() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik
