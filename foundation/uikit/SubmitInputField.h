// A text input that tells when typing was finished with the keyboard's Done key. On this
// platform the keyboard is the desktop's: Return ends the edit as Done, Escape cancels it, and
// only a Done that was not cancelled raises onKeyboardDone.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/InputField.h"

namespace zavik {

using KeyboardDoneEvent = engine::Event<>;

class SubmitInputField : public engine::InputField {
public:
    KeyboardDoneEvent& onKeyboardDone() { return _onKeyboardDone; }

    void Awake() override;

private:
    KeyboardDoneEvent _onKeyboardDone;
    engine::Connection _submit;
};

}  // namespace zavik
