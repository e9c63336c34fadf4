/*
 * Turns the input field's submit event into onKeyboardDone unless the edit was canceled.
 */
#include "foundation/uikit/SubmitInputField.h"

namespace zavik {

void SubmitInputField::Awake() {
    engine::InputField::Awake();
    _submit = onSubmit.Subscribe([this](const std::string&) {
        if (!wasCanceled()) _onKeyboardDone.Invoke();
    });
}

}  // namespace zavik
