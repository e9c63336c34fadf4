#include "table/AnimatedAlpha.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void AnimatedAlpha::Show() {
    Fade(1);
}
void AnimatedAlpha::Hide() {
    Fade(0);
}

void AnimatedAlpha::Fade(float to) {
    _sequence.Kill();
    engine::Text* label = Label.Get();
    if (!label) return;
    _sequence = engine::Tweens::Sequence();
    _sequence.Append(engine::Tweens::Fade(label, to, 0.2f));
}

void AnimatedAlpha::OnDestroy() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

}  // namespace zavik
