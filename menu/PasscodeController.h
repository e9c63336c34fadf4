// The four-digit passcode pad shared by room creation and the room list. Show hands it a callback;
// the digit buttons add one digit each until the code is complete (there is no deletion: cancel
// and reopen to start again); accept reports the typed code, cancel reports a refusal, and both
// hide the pad.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace zavik {

class WarningPopupAnim;

class PasscodeController : public engine::Behaviour {
public:
    using Callback = std::function<void(bool accepted, const std::string& passcode)>;

    engine::Ref<engine::Text> PassText;
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<WarningPopupAnim> Anim;
    int PassSize = 4;

    void Show(Callback callback);
    void AddSymbolNumber(int value);
    void Accept();
    void Cancel();

    const std::string& Typed() const { return _passcode; }

private:
    void Refresh();
    // The typed digits padded with "*" up to PassSize characters.
    std::string Displayed() const;
    void HidePad();

    std::string _passcode;
    Callback _callback;
};

}  // namespace zavik
