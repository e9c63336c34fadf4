// Triggers the haptic feedback of its type when a press on its control is released.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/haptics/TapticManager.h"

namespace zavik {

class ClickTaptic : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    MyHapticType TapticType = MyHapticType::Selection;

    void OnPointerUp(engine::PointerEventData&) override { TapticManager::Trigger(TapticType); }
};

}  // namespace zavik
