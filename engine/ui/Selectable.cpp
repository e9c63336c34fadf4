/*
 * Keeps a control's pressed state from pointer events and, in LateUpdate, turns it and the
 * interactable state into a tint on the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Selectable::LateUpdate() {
    if (!targetGraphic && !_searchedTarget) {
        // Without a target set, the control tints the graphic on its own object.
        _searchedTarget = true;
        targetGraphic = GetComponent<Graphic>();
    }
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled wins over pressed, so a control switched off while held shows the disabled colour.
    Color c = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
    g->SetTint(c);
}

// Clears the press and its tint together, so the control does not come back looking held.
void Selectable::OnDisable() {
    _pressed = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
