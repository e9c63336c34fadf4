// A label that shows an amount and counts it from one value to another: Launch shows the start
// value at once and, after its delay, counts to the end value over the duration (out-cubic), each
// whole number written through Format ("{0}" by default).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace zavik {

class CurrencyCounter : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyCounter"; }

    engine::Ref<engine::Text> CounterText;
    std::string Format = "{0}";

    void Launch(int startValue, int endValue, float duration, float delay);
    // The delayed half of Launch: counts from the start value to the end value.
    void LaunchInvoke();
    // Stops the counter and shows the value at once.
    void SetValue(int value);
    // Cancels the pending count and kills the running one.
    void KillAnimation();

    void Awake() override;
    void OnDisable() override;

private:
    void Show(int value);

    engine::Sequence _sequence;
    int _startValue = 0;
    int _endValue = 0;
    float _duration = 0;
    float _delay = 0;
};

}  // namespace zavik
