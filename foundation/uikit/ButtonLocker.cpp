/*
 * Locks a button on each click and unlocks it through a delayed call made by name, which Awake
 * registers.
 */
#include "foundation/uikit/ButtonLocker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace zavik {

void ButtonLocker::Awake() {
    ENGINE_REGISTER_INVOKE(EnableButton);
}

void ButtonLocker::Start() {
    if (!Button) Button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    if (engine::Button* button = Button.Get()) {
        button->SetInteractable(true);
        _click = button->onClick.Subscribe([this] { OnClick(); });
    }
}

void ButtonLocker::OnEnable() {
    // Drops an unlock left from before the component was disabled, which could otherwise end a
    // later lock early.
    CancelInvoke();
    EnableButton();
}

void ButtonLocker::OnClick() {
    if (engine::Button* button = Button.Get()) button->SetInteractable(false);
    // Leaves one pending unlock, counted from the latest click.
    CancelInvoke("EnableButton");
    Invoke("EnableButton", Duration);
}

void ButtonLocker::EnableButton() {
    if (engine::Button* button = Button.Get()) button->SetInteractable(true);
}

}  // namespace zavik
