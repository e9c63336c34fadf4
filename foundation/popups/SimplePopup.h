// Base of every popup: the type the scene's PopupController finds it by, the events raised when
// it opens and closes, and an optional animation. Show, Hide, HideImmediately and
// ShowImmediately move the controller's open count; subclasses override them and may call the
// base. The argument of Show is any record the opening code passes (or none).
#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/popups/PopupType.h"

namespace zavik {

class PopupAnim;

class SimplePopup : public engine::Behaviour {
public:
    engine::Event<const std::any&> OnShow;
    engine::Event<> OnHide;
    zavik::PopupType PopupType = zavik::PopupType::SmallMessage;
    engine::Ref<zavik::PopupAnim> PopupAnim;

    virtual void Show(const std::any& args);
    virtual void Hide();
    virtual void HideImmediately();
    virtual void ShowImmediately();

protected:
    static void CountUp();
    static void CountDown();
};

}  // namespace zavik
