#include "table/AnimatedAlpha.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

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
    _sequence.Kill();
}

}  // namespace zavik
