/*
 * Walks the controls below its object once, picks them by runtime type and changes only their
 * navigation mode, then destroys itself.
 */
#include "foundation/uikit/DisableNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace zavik {

void DisableNavigation::Disable() {
    // Toggles and sliders keep their navigation.
    for (engine::Selectable* control : gameObject()->GetComponentsInChildren<engine::Selectable>(true)) {
        if (dynamic_cast<engine::Button*>(control) || dynamic_cast<engine::InputField*>(control) ||
            dynamic_cast<engine::Scrollbar*>(control))
            control->navigation.mode = engine::Selectable::Navigation::Mode::None;
    }
    // Must stay the last statement, since no member may be used after it.
    engine::Object::DestroyImmediate(this);
}

}  // namespace zavik
