// Tells a tap from a double tap: two clicks less than CatchTime apart (game time) raise
// OnDoubleTouch, and a third click does not pair with the second; a press released within
// CatchTime raises OnTouch.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace zavik {

class DoubleTouch : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    float CatchTime = 0.15f;
    engine::Event<> OnTouch;
    engine::Event<> OnDoubleTouch;

    void OnClick();
    void Tap() { OnTouch.Invoke(); }
    void DoubleTap() { OnDoubleTouch.Invoke(); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

private:
    // No click yet: far enough back that the first click never pairs with "time 0".
    float _lastClick = -std::numeric_limits<float>::infinity();
    float _timeDown = -std::numeric_limits<float>::infinity();
};

}  // namespace zavik
