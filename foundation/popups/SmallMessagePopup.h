// The small message popup's label: shows the text of a SmallMessagePopupArgs, already localised
// and fixed for right-to-left by the caller, with the label's direction following the language.
#pragma once

#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace zavik {

class SimplePopup;

struct SmallMessagePopupArgs {
    explicit SmallMessagePopupArgs(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

class SmallMessagePopup : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Label;

    // Binds Show to the popup's OnShow.
    void BindTo(SimplePopup* popup);
    void Show(const std::any& args);

private:
    engine::Connection _onShow;
};

}  // namespace zavik
