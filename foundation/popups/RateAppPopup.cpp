/*
 * Forwards a popup's show and hide events to the warning animation, skipping it when none is set.
 */
#include "foundation/popups/RateAppPopup.h"

#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/services/RateAppService.h"

namespace zavik {

void RateAppPopup::BindTo(SimplePopup* popup) {
    if (popup == nullptr) return;
    // The handlers capture this, so the subscriptions must not outlive the component; their
    // connections are kept as members.
    _onShow = popup->OnShow.Subscribe([this](const std::any& args) { Show(args); });
    _onHide = popup->OnHide.Subscribe([this] { Hide(); });
}

void RateAppPopup::Show(const std::any&) {
    if (WarningPopupAnim* anim = RateAppAnim.Get()) anim->Show();
}

void RateAppPopup::Hide() {
    if (WarningPopupAnim* anim = RateAppAnim.Get()) anim->Hide();
}

void RateAppPopup::RateApp() {
    RateAppService::GoRateApp();
}

}  // namespace zavik
