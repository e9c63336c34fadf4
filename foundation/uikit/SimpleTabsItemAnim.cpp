/*
 * Shows or hides a tab's contents, at once or by a horizontal slide. Each entry point first kills
 * the running sequence, so a quick change of tabs cannot leave two slides pulling at Movable or
 * let an old callback hide the object later.
 */
#include "foundation/uikit/SimpleTabsItemAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void SimpleTabsItemAnim::Reset(bool active) {
    uikit::KillSequence(_sequence);
    if (auto* movable = Movable.Get()) movable->SetAnchoredPosition({0, 0});
    gameObject()->SetActive(active);
}

void SimpleTabsItemAnim::Show() {
    Reset(true);
    // A slide cut during its opening pause leaves Movable hidden; the instant form shows it.
    if (auto* movable = Movable.Get()) movable->gameObject()->SetActive(true);
}

void SimpleTabsItemAnim::Hide() {
    Reset(false);
}

void SimpleTabsItemAnim::FadeIn(bool left) {
    uikit::KillSequence(_sequence);
    gameObject()->SetActive(true);
    engine::RectTransform* movable = Movable.Get();
    if (!movable) return;
    // The object is active during the pause but Movable is not, so nothing shows at the starting
    // offset while the old tab slides out.
    movable->gameObject()->SetActive(false);
    movable->SetAnchoredPosition({left ? -kOffset : kOffset, 0});
    // The callback runs later, so it holds a reference it can test, not a raw pointer.
    engine::Ref<engine::RectTransform> ref(movable);
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.AppendInterval(Duration);
    _sequence.AppendCallback([ref] {
        if (ref) ref->gameObject()->SetActive(true);
    });
    _sequence.Append(engine::Tweens::AnchorPosX(movable, 0, Duration).SetEase(engine::Ease::Linear));
}

void SimpleTabsItemAnim::FadeOut(bool left) {
    uikit::KillSequence(_sequence);
    engine::RectTransform* movable = Movable.Get();
    if (!movable) return;
    // A FadeIn cut during its pause leaves Movable inactive, and the slide out would then be
    // invisible.
    movable->gameObject()->SetActive(true);
    engine::Ref<engine::GameObject> self(gameObject());
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    // Starts from the current x, so a half-finished entry turns round without a jump.
    _sequence.Append(
        engine::Tweens::AnchorPosX(movable, left ? -kOffset : kOffset, Duration).SetEase(engine::Ease::Linear));
    _sequence.AppendCallback([self] {
        if (self) self->SetActive(false);
    });
}

void SimpleTabsItemAnim::OnDestroy() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik
