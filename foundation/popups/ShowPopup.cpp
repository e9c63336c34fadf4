/*
 * Forwards both calls to the controller that is current at that moment, and does nothing while
 * there is none.
 */
#include "foundation/popups/ShowPopup.h"

#include "foundation/popups/PopupController.h"

namespace zavik {

void ShowPopup::Show() {
    if (PopupController* controller = PopupController::Instance()) controller->ShowPopup(PopupType);
}

void ShowPopup::Hide() {
    if (PopupController* controller = PopupController::Instance()) controller->HidePopup(PopupType);
}

}  // namespace zavik
