/*
 * Fades a canvas group in or out through one tween sequence that a newer request replaces. Input
 * is cut as soon as a request arrives, even while its delay is still running.
 */
#include "table/SkimperGroup.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void SkimperGroup::Show(float delay) {
    _shown = true;
    Fade(1, delay, true);
}

void SkimperGroup::Hide(float delay) {
    _shown = false;
    Fade(0, delay, false);
}

void SkimperGroup::Fade(float to, float delay, bool interactiveAtEnd) {
    // Killing the old sequence also drops its callback, which could otherwise give input back to a
    // group that is now being hidden.
    _sequence.Kill();
    engine::CanvasGroup* group = MyGroup.Get();
    if (!group) return;
    group->blocksRaycasts = false;
    group->interactable = false;
    _sequence = engine::Tweens::Sequence();
    _sequence.AppendInterval(delay);
    _sequence.Append(engine::Tweens::Fade(group, to, Duration).SetEase(engine::Ease::Linear));
    if (interactiveAtEnd) {
        // The callback runs later, so it holds a Ref and checks it in case the group is gone by
        // then.
        engine::Ref<engine::CanvasGroup> ref = group;
        _sequence.AppendCallback([ref] {
            if (!ref) return;
            ref->blocksRaycasts = true;
            ref->interactable = true;
        });
    }
}

void SkimperGroup::OnDestroy() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

}  // namespace zavik
