/*
 * Takes the message out of the popup's OnShow argument and puts it on the label.
 */
#include "foundation/popups/SmallMessagePopup.h"

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/popups/SimplePopup.h"

namespace zavik {

void SmallMessagePopup::BindTo(SimplePopup* popup) {
    if (popup == nullptr) return;
    _onShow = popup->OnShow.Subscribe([this](const std::any& args) { Show(args); });
}

void SmallMessagePopup::Show(const std::any& args) {
    // The pointer form of any_cast gives null instead of throwing, both for another type and for
    // the empty argument that PopupController::ShowPopup(type) passes.
    const auto* message = std::any_cast<SmallMessagePopupArgs>(&args);
    if (message == nullptr) {
        engine::Log::Error("SmallMessagePopup: shown without a message");
        return;
    }
    if (engine::Text* label = Label.Get()) {
        label->SetText(message->Message);
        label->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
    }
}

}  // namespace zavik
