/*
 * Works out a UI rectangle's size, corners and local position from its anchors, pivot, anchored
 * position and size delta on every query, so a resized parent is followed with no update pass.
 * Each query climbs through ParentRect, which recurses up the chain of RectTransform parents. The
 * setters run the same arithmetic backwards against the parent's size at the time of the call.
 */
#include "engine/core/RectTransform.h"

namespace engine {

engine::Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->rect();
    return {};
}

engine::Rect RectTransform::rect() const {
    const engine::Rect parent = ParentRect();
    // Anchors 0 and 1 on an axis, a parent 200 wide and a size delta of -20 give 180; with equal
    // anchors the parent's size drops out.
    const Vec2 size = Vec2::Scale(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const engine::Rect& parent) const {
    const Vec2 anchor = _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.min() + Vec2::Scale(parent.size(), anchor);
}

Vec3 RectTransform::localPosition() const {
    const Vec2 p = AnchorReference(ParentRect()) + _anchoredPosition;
    return {p.x, p.y, _localPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    _anchoredPosition = Vec2(p.x, p.y) - AnchorReference(ParentRect());
    _localPosition.z = p.z;
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    _sizeDelta -= offset;
    // Shifting the pivot point by the (1 - pivot) share of the offset cancels the size change at
    // the upper-right corner, which stays put.
    _anchoredPosition += Vec2::Scale(offset, Vec2(1, 1) - _pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vec2::Scale(offset, _pivot);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    const engine::Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    const Affine m = LocalToWorld();
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vec2 parentSize = ParentRect().size();
    _sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[i] = anchor;
    _anchorMax[i] = anchor;
    _sizeDelta[i] = size;
    // Inset 10, size 50 and pivot 0.5 give 35 from the left or bottom edge and -35 from the right
    // or top.
    _anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
}

}  // namespace engine
