/*
 * Runs the wait as one sequence: Run locks the button, sets both pictures to their starting fill
 * and animates them over the same time, and a callback at the end unlocks the button. Each picture
 * and the button are optional.
 */
#include "table/chat/ButtonCooldown.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace zavik {

void ButtonCooldown::Awake() {
    if (engine::Image* button = ButtonImage.Get()) button->SetFillAmount(1);
    if (engine::Image* cooldown = CooldownImage.Get()) cooldown->gameObject()->SetActive(false);
}

void ButtonCooldown::OnDestroy() {
    _sequence.Kill();
}

void ButtonCooldown::Run() {
    // The earlier run's callback must go first. With a Duration of 5 and a second Run at 3
    // seconds, it would unlock the button at 5 instead of 8.
    _sequence.Kill();
    if (engine::Selectable* button = RelatedButton.Get()) button->SetInteractable(false);
    engine::Image* cooldown = CooldownImage.Get();
    engine::Image* picture = ButtonImage.Get();
    if (cooldown) {
        cooldown->gameObject()->SetActive(true);
        cooldown->SetFillAmount(1);
    }
    if (picture) picture->SetFillAmount(0);
    _sequence = engine::Tweens::Sequence();
    if (cooldown)
        _sequence.Insert(0, engine::Tweens::FillAmount(cooldown, 0.0f, Duration).SetEase(engine::Ease::Linear));
    if (picture) _sequence.Insert(0, engine::Tweens::FillAmount(picture, 1.0f, Duration).SetEase(engine::Ease::Linear));
    engine::Ref<engine::Selectable> buttonRef = RelatedButton;
    engine::Ref<engine::Image> cooldownRef(cooldown);
    // Placed by time and not tied to a fill tween, so the button is unlocked even when both
    // pictures are unset.
    _sequence.InsertCallback(Duration, [buttonRef, cooldownRef] {
        if (engine::Selectable* button = buttonRef.Get()) button->SetInteractable(true);
        if (engine::Image* image = cooldownRef.Get()) image->gameObject()->SetActive(false);
    });
    _sequence.SetTarget(this);
}

void ButtonCooldown::Stop() {
    _sequence.Kill();
    // The same picture state as Awake sets: full button, hidden cooldown.
    if (engine::Image* picture = ButtonImage.Get()) picture->SetFillAmount(1);
    if (engine::Image* cooldown = CooldownImage.Get()) cooldown->gameObject()->SetActive(false);
}

}  // namespace zavik
