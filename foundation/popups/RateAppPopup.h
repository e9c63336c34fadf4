// The rate-the-app prompt: plays its warning animation when shown and hidden; its rate button
// opens the store page through the rate-app service.
#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class SimplePopup;
class WarningPopupAnim;

class RateAppPopup : public engine::Behaviour {
public:
    engine::Ref<WarningPopupAnim> RateAppAnim;

    // Binds Show and Hide to the popup's events.
    void BindTo(SimplePopup* popup);
    void Show(const std::any& args);
    void Hide();
    void RateApp();

private:
    engine::Connection _onShow;
    engine::Connection _onHide;
};

}  // namespace zavik
