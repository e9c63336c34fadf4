/*
 * Detects double clicks from the time between clicks, and taps separately from how long the
 * pointer was held.
 */
#include "foundation/uikit/DoubleTouch.h"

#include "engine/time/Clock.h"

namespace zavik {

void DoubleTouch::OnClick() {
    const float now = engine::Time().time();
    if (now - _lastClick < CatchTime) {
        // Clicks at 10.0 and 10.1 leave 9.0 here, so one at 10.2 starts a new pair.
        _lastClick -= 1;
        OnDoubleTouch.Invoke();
    } else {
        _lastClick = now;
    }
}

void DoubleTouch::OnPointerDown(engine::PointerEventData&) {
    _timeDown = engine::Time().time();
}

void DoubleTouch::OnPointerUp(engine::PointerEventData&) {
    if (engine::Time().time() - _timeDown < CatchTime) OnTouch.Invoke();
}

}  // namespace zavik
