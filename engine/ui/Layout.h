#pragma once
// Automatic layout of canvas rectangles: horizontal, vertical and grid layout groups (with
// reverse arrangement), layout elements that override a child's sizes, and content size fitters
// that size a rectangle to its content. The layout pass (LayoutRebuilder) runs every frame
// before drawing and before pointer events: widths first (sizes bottom-up, then placement top
// down), then heights, so wrapped text measures its height at its final width.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Where children sit inside a group when they do not fill it.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Overrides the sizes a child reports to its layout group; negative values do not override.
class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool reverseArrangement = false;

    // Computed by the layout pass.
    float totalMin(int axis) const { return _totalMin[axis]; }
    float totalPreferred(int axis) const { return _totalPreferred[axis]; }
    float totalFlexible(int axis) const { return _totalFlexible[axis]; }

    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

protected:
    LayoutGroup() = default;
    RectTransform* rectTransform() const;
    // Active children that take part (with a RectTransform and not ignoring layout), in order; a
    // buffer of the group's own, refilled by each call (layouts run every frame).
    const std::vector<RectTransform*>& RectChildren() const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    void SetLayoutInput(float min, float preferred, float flexible, int axis);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

    float _totalMin[2]{};
    float _totalPreferred[2]{};
    float _totalFlexible[2]{};

private:
    mutable std::vector<RectTransform*> _rectChildren;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    ContentSizeFitter() = default;
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout(int axis);
};

// Sizes an element reports to layout: the highest-priority source wins (a LayoutElement over the
// element's own layout group or graphic); preferred is never below min.
struct LayoutUtility {
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    static bool IgnoresLayout(RectTransform* rect);
};

struct LayoutRebuilder {
    // Runs the layout pass over the active subtree of `root`.
    static void RebuildTree(RectTransform* root);
    // Same, for a rectangle whose content changed this frame and must be measured at once.
    static void ForceRebuildLayoutImmediate(RectTransform* root) { RebuildTree(root); }
};

}  // namespace engine
