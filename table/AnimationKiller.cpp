/*
 * Finished tweens stay listed until the next kill, so both the kill and the playing check ask
 * tweens for their current state instead of relying on the list's size.
 */
#include "table/AnimationKiller.h"

namespace zavik {

void AnimationKiller::AddTweenToList(engine::Tween tween) {
    if (!_tweens) _tweens.emplace();
    _tweens->push_back(std::move(tween));
}

void AnimationKiller::KillAllAnimations() {
    if (!_tweens) return;
    for (engine::Tween& tween : *_tweens)
        if (tween.IsActive()) tween.Kill();
    _tweens.emplace();
}

bool AnimationKiller::IsAnimated() const {
    if (!_tweens) return false;
    for (const engine::Tween& tween : *_tweens)
        if (tween.IsPlaying()) return true;
    return false;
}

}  // namespace zavik
