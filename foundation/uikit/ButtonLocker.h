// Keeps a button from being pressed twice: after a click it stays non-interactive for Duration
// seconds. Enabling the component again makes the button pressable at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace zavik {

class ButtonLocker : public engine::Behaviour {
public:
    float Duration = 1.5f;
    engine::Ref<engine::Button> Button;

    void EnableButton();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void OnClick();
    engine::Connection _click;
};

}  // namespace zavik
