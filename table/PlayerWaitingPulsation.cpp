/*
 * Builds one endless fade sequence on the first enable and then plays, pauses or kills that same
 * sequence.
 */
#include "table/PlayerWaitingPulsation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void PlayerWaitingPulsation::OnEnable() {
    if (!_built) {
        _built = true;
        _sequence = engine::Tweens::Sequence();
        if (engine::Text* text = Text.Get()) {
            // Matches the end value of the second fade, so each restart of the loop continues
            // without a jump.
            text->SetColor(engine::Color(1, 1, 1, 0.75f));
            _sequence.Append(engine::Tweens::Fade(text, 0.5f, _duration).SetEase(engine::Ease::Linear));
            _sequence.Append(engine::Tweens::Fade(text, 0.75f, _duration).SetEase(engine::Ease::Linear));
        }
        _sequence.SetLoops(-1, engine::LoopType::Restart);
        // The sequence must survive to be played again by later enables.
        _sequence.SetAutoKill(false);
    }
    _sequence.Play();
}

void PlayerWaitingPulsation::OnDisable() {
    if (uikit::ShouldCleanUp()) _sequence.Pause();
}

void PlayerWaitingPulsation::OnDestroy() {
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

}  // namespace zavik
