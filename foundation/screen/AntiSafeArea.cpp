/*
 * Copies the canvas's size and then its position to the rectangle, axis by axis, and changes
 * nothing when either reference is missing.
 */
#include "foundation/screen/AntiSafeArea.h"

#include "engine/core/RectTransform.h"

namespace zavik {

void AntiSafeArea::Apply() {
    engine::RectTransform* self = SelfRect.Get();
    engine::RectTransform* canvas = CanvasRect.Get();
    if (self == nullptr || canvas == nullptr) return;
    const engine::Vec2 canvasSize = canvas->Size();
    if (Width) self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, canvasSize.x);
    if (Height) self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, canvasSize.y);
    // Starts from the rectangle's own position, so z and an axis that is switched off keep their
    // values.
    engine::Vec3 position = self->position();
    const engine::Vec3 canvasPosition = canvas->position();
    if (Width) position.x = canvasPosition.x;
    if (Height) position.y = canvasPosition.y;
    self->SetPosition(position);
}

}  // namespace zavik
