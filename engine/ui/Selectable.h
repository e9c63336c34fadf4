#pragma once
// Base of the controls a pointer operates (buttons, toggles, sliders, scroll bars, input fields):
// the interactable flag (also off when a canvas group above says so), the pressed state, and a
// colour tint of its target graphic for the normal, pressed and disabled states.
// Button raises onClick when a press is released over it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Selectable() = default;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // Keyboard navigation between controls is not driven on this platform; the setting is kept for
    // the tools that switch it off.
    struct Navigation {
        enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
        Mode mode = Mode::Automatic;
        bool wrapAround = false;
    };
    Navigation navigation;

    Ref<Graphic> targetGraphic;  // unset: the graphic on the control's own object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _searchedTarget = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
