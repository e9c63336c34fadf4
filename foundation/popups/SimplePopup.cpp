/*
 * Moves the controller's count first, then raises the event, then starts the animation, so an
 * OnShow listener already reads the new count. The immediate variants raise no event.
 */
#include "foundation/popups/SimplePopup.h"

#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"

namespace zavik {

void SimplePopup::CountUp() {
    if (PopupController* controller = PopupController::Instance())
        controller->SetShowCount(controller->ShowCount() + 1);
}

void SimplePopup::CountDown() {
    PopupController* controller = PopupController::Instance();
    // Stops at zero: with three popups and a count of 1, HideAllPopupsImmideately lowers it once
    // and the other two calls raise no change.
    if (controller != nullptr && controller->ShowCount() - 1 >= 0)
        controller->SetShowCount(controller->ShowCount() - 1);
}

void SimplePopup::Show(const std::any& args) {
    CountUp();
    OnShow.Invoke(args);
    if (zavik::PopupAnim* anim = PopupAnim.Get()) anim->Show();
}

void SimplePopup::Hide() {
    CountDown();
    OnHide.Invoke();
    if (zavik::PopupAnim* anim = PopupAnim.Get()) anim->Hide();
}

void SimplePopup::HideImmediately() {
    CountDown();
    if (zavik::PopupAnim* anim = PopupAnim.Get()) anim->HideImmediately();
}

void SimplePopup::ShowImmediately() {
    CountUp();
    if (zavik::PopupAnim* anim = PopupAnim.Get()) anim->ShowImmediately();
}

}  // namespace zavik
