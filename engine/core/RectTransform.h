#pragma once
// The transform of a canvas UI object: a rectangle placed by anchors (fractions of the parent
// rectangle), a pivot, an anchored position (pivot relative to the anchor reference point) and a
// size delta (size beyond the anchors' span). The parent rectangle comes from the parent
// RectTransform; a UI object without one measures against a zero-sized parent at its origin.
// The local position is derived from these values, so it follows the parent's size.

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    // Changing the pivot keeps the anchored position (the rectangle moves around the pivot).
    void SetPivot(Vec2 v) { _pivot = v; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }

    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const { return _anchoredPosition - Vec2::Scale(_sizeDelta, _pivot); }
    Vec2 offsetMax() const { return _anchoredPosition + Vec2::Scale(_sizeDelta, Vec2(1, 1) - _pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space (its origin is the pivot).
    engine::Rect rect() const;
    engine::Rect Rect() const { return rect(); }
    Vec2 Size() const { return rect().size(); }
    // World positions of the corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    void GetLocalCorners(Vec3 out[4]) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;

    // The parent's rectangle, or a zero rectangle without a parent RectTransform.
    engine::Rect ParentRect() const;

private:
    Vec2 AnchorReference(const engine::Rect& parent) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
};

}  // namespace engine
