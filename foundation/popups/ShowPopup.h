// A button's link to one popup: Show opens it (without an argument record), Hide closes it,
// through the scene's PopupController.
#pragma once

#include "engine/core/Component.h"
#include "foundation/popups/PopupType.h"

namespace zavik {

class ShowPopup : public engine::Behaviour {
public:
    zavik::PopupType PopupType = zavik::PopupType::SmallMessage;

    void Show();
    void Hide();
};

}  // namespace zavik
