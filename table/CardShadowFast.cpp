#include "table/CardShadowFast.h"

#include "engine/core/GameObject.h"

namespace zavik {

namespace {
// Turns the shadow's forward axis onto the up axis and its up axis onto the forward axis.
constexpr engine::Vec3 kShadowRotation{270.0f, 180.0f, 0.0f};
}  // namespace

void CardShadowFast::LateUpdate() {
    engine::Transform* container = transformContainer.Get();
    if (!container) return;
    const float s = container->localScale().x;
    const engine::Vec3 p = container->position();
    const float shift = (s - kNeutralScale) * delta;
    transform()->SetPosition(engine::Vec3(p.x - shift, p.y - shift, p.z + kDepthBehind));
    transform()->SetLocalRotation(kShadowRotation);
}

}  // namespace zavik
