/*
 * Moves this object to a target, shows or hides its container and runs a fill timer for the
 * passing block. PlayMove and Locate share _sequence while the timer has _sequencePassing, so a
 * move and a countdown do not stop each other. Awake sets the easing curve that PlayMove uses and
 * so has to run first.
 */
#include "table/PassingPlace.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/uikit/UiKit.h"
#include "table/CardTableLink.h"
#include "table/IZavikGameMoves.h"
#include "table/SpriteFill.h"
#include "table/SpriteHighlight.h"

namespace zavik {

void PassingPlace::Awake() {
    // 3t^2 - 2t^3: zero tangents at both ends.
    _defaultCurve = [](float time, float duration, float, float) {
        // A zero duration counts as finished, which avoids a division by zero. A quarter of the
        // way, t = 0.25 gives 0.15625.
        const float t = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        return t * t * (3 - 2 * t);
    };
}

void PassingPlace::OnDestroy() {
    KillAnimations();
}

void PassingPlace::SetActive(bool active) {
    if (engine::GameObject* container = Container.Get()) container->SetActive(active);
}

bool PassingPlace::IsShown() const {
    engine::GameObject* container = Container.Get();
    return container && container->activeSelf();
}

void PassingPlace::PlayMove(engine::Vec3 targetPosition, float duration, float delay) {
    _sequence.Kill();
    _animationTargetPosition = targetPosition;
    _sequence = engine::Tweens::Sequence();
    _sequence.Insert(delay, engine::Tweens::Move(transform(), targetPosition, duration).SetEase(_defaultCurve));
}

void PassingPlace::Locate(engine::Vec3 targetPosition) {
    // A move still running would pull the object away from the new position.
    _sequence.Kill();
    _animationTargetPosition = targetPosition;
    transform()->SetPosition(targetPosition);
}

void PassingPlace::PlayPassingBlock() {
    SpriteFill* timer = PassingBlockTimer.Get();
    if (!timer) return;
    _sequencePassing.Kill();
    IZavikGameMoves* moves = CardTableLink::Moves();
    const float left = moves ? moves->PassingBlockTimeLeft() : -1;
    // Without game moves `left` is -1 and ends here too, so `moves` is not null further down.
    if (left <= 0) {
        timer->SetColor(engine::Color::white());
        return;
    }
    const float block = moves->PassingBlockTimeMax();
    // With 3 left of 12 the fill starts at 0.75 and reaches 1 over those 3.
    timer->SetFillAmount(block > 0 ? 1 - left / block : 0);
    _sequencePassing = engine::Tweens::FillAmount(timer, 1, left).SetEase(engine::Ease::Linear);
}

void PassingPlace::SetDefaultState() {
    _sequence.Kill();
    _sequencePassing.Kill();
    // The member of the same name hides the type here, hence the zavik:: prefix.
    if (zavik::SpriteHighlight* glow = SpriteHighlight.Get()) glow->SetDefaultState();
    SetActive(false);
}

void PassingPlace::KillAnimations() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (!uikit::ShouldCleanUp()) return;
    _sequence.Kill();
    _sequencePassing.Kill();
}

}  // namespace zavik
