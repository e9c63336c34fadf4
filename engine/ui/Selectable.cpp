#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::LateUpdate() {
  if (!targetGraphic && !searchedTarget_) {
    // Without a target set, the control tints the graphic on its own object.
    searchedTarget_ = true;
    targetGraphic = GetComponent<Graphic>();
  }
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  g->SetTint(c);
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
