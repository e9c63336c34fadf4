// A tool for building screens: Disable() switches keyboard navigation off for every button, text
// input field and scroll bar of its object and the objects below it (inactive ones included),
// keeping each control's other navigation settings, then removes the component.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class DisableNavigation : public engine::Behaviour {
public:
    // Destroys this component before it returns: the caller must not touch it afterwards.
    void Disable();
};

}  // namespace zavik
