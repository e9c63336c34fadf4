/*
 * Counts a label from one whole number to another. Launch stores the run and shows the start value
 * at once; after the delay LaunchInvoke builds the tween from the stored fields. SetValue ends a
 * run and writes a number directly.
 */
#include "economy/CurrencyCounter.h"

#include <cmath>
#include <memory>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringFormat.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void CurrencyCounter::Awake() {
    RegisterInvoke("LaunchInvoke", &CurrencyCounter::LaunchInvoke);
}

void CurrencyCounter::OnDisable() {
    if (uikit::ShouldCleanUp()) KillAnimation();
}

void CurrencyCounter::Launch(int startValue, int endValue, float duration, float delay) {
    _startValue = startValue;
    _endValue = endValue;
    _duration = duration;
    _delay = delay;
    Show(startValue);
    Invoke("LaunchInvoke", delay);
}

// KillAnimation comes first so that an earlier run cannot keep writing to the same label.
void CurrencyCounter::LaunchInvoke() {
    KillAnimation();
    Show(_startValue);
    const int from = _startValue, to = _endValue;
    // The last whole number written, so a step that lands on the same number writes nothing.
    auto shown = std::make_shared<int>(from);
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.Append(
        engine::Tweens::Float(static_cast<float>(from), static_cast<float>(to), _duration, [this, shown](float v) {
            // Counting from 100 to 103, a step at 100.4 rounds to 100 and is skipped, while 101.6
            // writes 102.
            const int value = static_cast<int>(std::nearbyint(v));
            if (value == *shown) return;
            *shown = value;
            Show(value);
        }).SetEase(engine::Ease::OutCubic));
}

void CurrencyCounter::SetValue(int value) {
    KillAnimation();
    Show(value);
}

// Cancels the delayed start as well as the running sequence; stopping only the sequence would let
// a waiting launch begin afterwards.
void CurrencyCounter::KillAnimation() {
    CancelInvoke();
    uikit::KillSequence(_sequence);
}

void CurrencyCounter::Show(int value) {
    if (engine::Text* text = CounterText.Get()) text->SetText(StringFormat::Format(Format, {std::to_string(value)}));
}

}  // namespace zavik
