#include "menu/PasscodeController.h"

#include <utility>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"

namespace zavik {

void PasscodeController::Show(Callback callback) {
    _callback = std::move(callback);
    _passcode.clear();
    Refresh();
    if (WarningPopupAnim* anim = Anim.Get()) anim->Show();
}

std::string PasscodeController::Displayed() const {
    std::string shown = _passcode;
    while (static_cast<int>(shown.size()) < PassSize) shown += '*';
    return shown;
}

void PasscodeController::Refresh() {
    if (engine::Text* text = PassText.Get()) text->SetText(Displayed());
    if (engine::Button* accept = AcceptButton.Get())
        accept->SetInteractable(static_cast<int>(_passcode.size()) == PassSize);
}

void PasscodeController::AddSymbolNumber(int value) {
    if (static_cast<int>(_passcode.size()) >= PassSize) return;
    _passcode += std::to_string(value);
    Refresh();
}

void PasscodeController::Accept() {
    // Only a complete code is ever reported; the accept button stays disabled until then.
    if (static_cast<int>(_passcode.size()) < PassSize) return;
    // The callback is taken first: it may show the pad again with a new one.
    Callback callback = std::exchange(_callback, nullptr);
    const std::string code = Displayed();
    if (callback) callback(true, code);
    HidePad();
}

void PasscodeController::Cancel() {
    Callback callback = std::exchange(_callback, nullptr);
    if (callback) callback(false, "");
    HidePad();
}

void PasscodeController::HidePad() {
    if (WarningPopupAnim* anim = Anim.Get()) anim->Hide();
}

}  // namespace zavik
