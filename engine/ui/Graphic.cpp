/*
 * Works out a graphic's rectangle, pointer hits and drawn colour from its transform and tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Graphic::WorldCorners(Vec2 out[4]) const {
    Vec3 c[4];
    if (RectTransform* rt = rectTransform()) {
        rt->GetWorldCorners(c);
    } else {
        // Without a RectTransform the four corners collapse to one point.
        Vec3 p = transform()->position();
        for (auto& v : c) v = p;
    }
    for (int i = 0; i < 4; ++i) out[i] = Vec2(c[i].x, c[i].y);
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Testing in local space makes rotated or scaled rectangles work; points on the edges count as
    // hits.
    Vec3 local = rt->InverseTransformPoint(Vec3(screenPoint.x, screenPoint.y, 0));
    engine::Rect r = rt->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// The context's alpha scales opacity only.
Color Graphic::FinalColor(const UiDrawContext& context) const {
    return Color(_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * context.alpha);
}

}  // namespace engine
