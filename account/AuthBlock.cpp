/*
 * Fades a black image in and out with one sequence at a time: Show and Hide each kill the running
 * one first, so the latest call wins.
 */
#include "account/AuthBlock.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace zavik {

void AuthBlock::OnDestroy() {
    _sequence.Kill();
}

void AuthBlock::Show() {
    _sequence.Kill();
    engine::Image* blackout = Blackout.Get();
    if (blackout == nullptr) return;
    blackout->gameObject()->SetActive(true);
    // Each fade-in starts from fully transparent, even when it interrupts a fade-out halfway.
    blackout->SetColor(engine::Color(0, 0, 0, 0));
    _sequence = engine::Tweens::Sequence();
    _sequence.Append(engine::Tweens::Fade(blackout, 1.0f, kShowDuration).SetEase(engine::Ease::Linear));
    _sequence.SetTarget(this);
}

void AuthBlock::Hide(float delay) {
    _sequence.Kill();
    engine::Image* blackout = Blackout.Get();
    if (blackout == nullptr) return;
    _sequence = engine::Tweens::Sequence();
    _sequence.AppendInterval(delay);
    _sequence.Append(engine::Tweens::Fade(blackout, 0.0f, kHideDuration).SetEase(engine::Ease::Linear));
    engine::Ref<engine::Image> image(blackout);
    // Once invisible, the overlay is switched off; the Ref covers an image destroyed during the
    // fade.
    _sequence.OnComplete([image] {
        if (engine::Image* b = image.Get()) b->gameObject()->SetActive(false);
    });
    _sequence.SetTarget(this);
}

}  // namespace zavik
