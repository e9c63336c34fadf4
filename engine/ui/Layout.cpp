/*
 * Sizes and places the rectangles under a root, one axis at a time. RebuildTree first has each
 * group total its children's sizes, deepest groups first, and then lets fitters and groups write
 * rectangles from the root down. LayoutUtility joins the levels: it answers for a child from its
 * LayoutElement, from the totals its own group has stored, or from its graphic. SetLayout
 * therefore relies on CalculateLayoutInput having run for the same axis, on the group itself and
 * on the groups below it.
 */
#include "engine/ui/Layout.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

// Returns the first enabled component of the type. A disabled one counts as absent, so switching
// off a LayoutElement brings back the size of the group or graphic beside it.
template <class T>
T* Find(const GameObject* o) {
    for (const auto& c : o->components()) {
        auto* t = dynamic_cast<T*>(c.get());
        if (t && t->enabled()) return t;
    }
    return nullptr;
}

float Axis2(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LayoutUtility

bool LayoutUtility::IgnoresLayout(RectTransform* rect) {
    auto* le = Find<LayoutElement>(rect->gameObject());
    return le && le->ignoreLayout;
}

// A LayoutElement value of 0 counts as set and hides the group's total. A graphic contributes no
// minimum, so a plain image or text reports 0 here.
float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    GameObject* o = rect->gameObject();
    if (auto* le = Find<LayoutElement>(o)) {
        float v = axis == 0 ? le->minWidth : le->minHeight;
        if (v >= 0) return v;
    }
    if (auto* g = Find<LayoutGroup>(o)) return g->totalMin(axis);
    return 0;
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    GameObject* o = rect->gameObject();
    // The minimum bounds both results below: minHeight 50 with preferredHeight 30 reports 50.
    float min = GetMinSize(rect, axis);
    if (auto* le = Find<LayoutElement>(o)) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (v >= 0) return std::max(v, min);
    }
    float best = 0;
    // A group hides a graphic on the same object, so a panel with a background is measured by its
    // children and not by its picture.
    if (auto* g = Find<LayoutGroup>(o))
        best = std::max(best, g->totalPreferred(axis));
    else if (auto* gr = Find<Graphic>(o))
        best = std::max(best, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
    return std::max(best, min);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    GameObject* o = rect->gameObject();
    if (auto* le = Find<LayoutElement>(o)) {
        float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0) return v;
    }
    // Grids store -1 as their flexible total; the max turns that into 0 so it cannot reduce a
    // parent's sum of weights.
    if (auto* g = Find<LayoutGroup>(o)) return std::max(0.0f, g->totalFlexible(axis));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// LayoutGroup

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
    std::vector<RectTransform*>& out = _rectChildren;
    out.clear();
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        if (LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    // Reversing the list is enough for stacks and grids alike, because both place children in list
    // order.
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

// The enum runs row by row, three to a row, so the remainder gives the column and the quotient the
// row. MiddleRight is 5: 5 % 3 * 0.5 = 1 across (right) and 5 / 3 * 0.5 = 0.5 down (middle).
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Takes the content size without padding and adds the padding itself. For a width of 300, padding
// of 10 on both sides and 200 required, the surplus is 80, and centring starts at 10 + 40 = 50.
// When the content is too large the surplus is negative, so centred content overhangs at both ends
// while upper-left content still starts at the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Axis2(rectTransform()->rect().size(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

// pos is the distance from the parent's left or top edge to the child's nearest edge. The anchors
// are pinned to that parent edge and the pivot's share of the size is added, since
// anchoredPosition locates the pivot. Vertical values are negated because y grows upwards: pos 20,
// size 40 and pivot 0.5 give -20 - 20 = -40.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    float size = Axis2(child->sizeDelta(), axis);
    Vec2 amin = child->anchorMin(), amax = child->anchorMax();
    Vec2 ap = child->anchoredPosition();
    if (axis == 0) {
        amin.x = amax.x = 0;
        ap.x = pos + size * child->pivot().x;
    } else {
        amin.y = amax.y = 1;
        ap.y = -pos - size * (1 - child->pivot().y);
    }
    child->SetAnchors(amin, amax);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vec2 sd = child->sizeDelta();
    if (axis == 0)
        sd.x = size;
    else
        sd.y = size;
    Vec2 amin = child->anchorMin(), amax = child->anchorMax();
    if (axis == 0)
        amin.x = amax.x = 0;
    else
        amin.y = amax.y = 1;
    child->SetAnchors(amin, amax);
    // Must come before the call below, which reads the size back from sizeDelta to work out where
    // the pivot goes.
    child->SetSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos);
}

// ---------------------------------------------------------------------------------------------
// Horizontal / vertical

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand,
                                                 float& min, float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so the group cannot squeeze it.
    if (!control) {
        min = Axis2(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives a weight of at least 1, so even a rigid child takes a share of spare
    // room. Without control, it is the child's cell that grows, and SetLayout aligns the child
    // inside it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    const auto& children = RectChildren();
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float tmin = pad, tpref = pad, tflex = 0;
    // True when the axis runs across the stack: width for a vertical group, height for a
    // horizontal one. Across the stack the largest child decides the total; along it the children
    // add up.
    bool alongOther = _vertical ^ (axis == 1);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, mn, pr, fl);
        if (alongOther) {
            tmin = std::max(mn + pad, tmin);
            tpref = std::max(pr + pad, tpref);
            tflex = std::max(fl, tflex);
        } else {
            tmin += mn + spacing;
            tpref += pr + spacing;
            tflex += fl;
        }
    }
    // The loop added one spacing per child, but there is one gap fewer than children. Three
    // children of 50 with spacing 10 reach 180 and end at 170, plus padding. An empty group has no
    // gap to take back.
    if (!alongOther && !children.empty()) {
        tmin -= spacing;
        tpref -= spacing;
    }
    tpref = std::max(tmin, tpref);
    SetLayoutInput(tmin, tpref, tflex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const auto& children = RectChildren();
    float size = Axis2(rectTransform()->rect().size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = AlignmentOnAxis(axis);
    bool alongOther = _vertical ^ (axis == 1);
    if (alongOther) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : children) {
            float mn, pr, fl;
            ChildSizes(c, axis, control, expand, mn, pr, fl);
            // Across the stack a child fills the inner space but stays at or above its minimum,
            // and stops at its preferred size unless it is flexible. With 200 inside, minimum 50
            // and preferred 120, a rigid child gets 120 and a flexible one 200.
            float required = std::clamp(inner, mn, fl > 0 ? size : pr);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                // The child keeps its own size here, and the alignment splits whatever its cell
                // has left over.
                float offsetInCell = (required - Axis2(c->sizeDelta(), axis)) * align;
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMul = 0;
    float surplus = size - totalPreferred(axis);
    // Spare room is used in one of two ways: with nothing flexible the whole row or column shifts
    // by the alignment, otherwise the room is shared by weight. Size 400, preferred total 300 and
    // weights 1 and 3 give a multiplier of 25, so the children gain 25 and 75. The stored totals
    // include padding, which is taken off for StartOffset because it adds padding again.
    if (surplus > 0) {
        if (totalFlexible(axis) == 0)
            pos = StartOffset(axis, totalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible(axis) > 0)
            flexMul = surplus / totalFlexible(axis);
    }
    // When the preferred total does not fit, the children shrink by a common fraction. A minimum
    // total of 100, a preferred total of 300 and a size of 200 give 0.5, halfway between the two
    // for each child. Below the minimum total the clamp holds 0 and the children run past the
    // edge. Equal totals skip the division, which would be by zero.
    float lerp = 0;
    if (totalMin(axis) != totalPreferred(axis))
        lerp = Mathf::Clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, mn, pr, fl);
        float childSize = Mathf::Lerp(mn, pr, lerp) + fl * flexMul;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Axis2(c->sizeDelta(), axis)) * align;
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child still takes
        // up its full share of the space.
        pos += childSize + spacing;
    }
}

// ---------------------------------------------------------------------------------------------
// Grid

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = static_cast<int>(RectChildren().size());
    if (axis == 0) {
        int minCols, prefCols;
        if (constraint == Constraint::FixedColumnCount) {
            minCols = prefCols = constraintCount;
        } else if (constraint == Constraint::FixedRowCount) {
            // Seven children in three rows need ceil(2.33) = 3 columns. The small subtraction
            // keeps a quotient a hair above a whole number from adding an empty column.
            minCols = prefCols =
                static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
        } else {
            minCols = 1;
            // Prefers a roughly square grid: seven children give ceil(2.65) = 3 columns, though
            // one column is accepted as the minimum.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // Each column brings a spacing and one is taken off, as n columns have n - 1 gaps: three
        // cells of 100 with spacing 10 need 320, plus padding.
        SetLayoutInput(padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x,
                       padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
        return;
    }
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // The row count follows from the width, which the earlier horizontal pass has settled.
        // Adding one spacing allows for the last column having no gap after it: width 320, cells
        // of 100 and spacing 10 give floor(330 / 110) = 3. The 0.001 lets an exact fit count
        // despite rounding.
        float width = rectTransform()->rect().width;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                 (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInput(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    const auto& children = RectChildren();
    if (axis == 0) {
        // Sizes only; positions are set with the vertical pass, which knows both axes.
        for (RectTransform* c : children) {
            Vec2 sd = c->sizeDelta();
            c->SetAnchors(Vec2(0, 1), Vec2(0, 1));
            c->SetSizeDelta(Vec2(cellSize.x, sd.y));
        }
        return;
    }
    int count = static_cast<int>(children.size());
    // Leaving here keeps count at 1 or more for the clamps below, whose upper bound must not fall
    // under their lower bound of 1.
    if (count == 0) return;
    engine::Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell and spacing that add up to zero or less would divide by zero or give a negative
        // count. The largest int stands for "no limit", and the clamps to count bring it down
        // later.
        cellCountX =
            cellSize.x + spacing.x <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // The corner's value holds two choices: odd means right, and 2 or more means lower.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    // perMain is how many cells fit before wrapping; actualX and actualY are how many columns and
    // rows are really used. Two children in a grid with room for five columns give actualX 2, so
    // the alignment centres those two and not three empty columns with them.
    if (startAxis == Axis::Horizontal) {
        perMain = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
    } else {
        perMain = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
    }
    Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
    Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Starting from the right or the bottom mirrors the index within the used cells: with
        // three columns, column 0 becomes 2. Mirroring over actualX keeps the block where the
        // alignment put it.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---------------------------------------------------------------------------------------------
// ContentSizeFitter

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    // Reads the totals of the group on this same object, so the bottom-up step for this axis must
    // have run first.
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---------------------------------------------------------------------------------------------
// The pass

namespace {

struct Node {
    RectTransform* rect;
    LayoutGroup* group;
    ContentSizeFitter* fitter;
};

// Lists parents before their children, an order RebuildTree walks both ways. An inactive object
// cuts off its whole subtree, and a child without a RectTransform hides whatever lies beneath it.
void Collect(RectTransform* rt, std::vector<Node>& pre) {
    GameObject* o = rt->gameObject();
    if (!o->activeInHierarchy()) return;
    const UiParts& parts = UiPartsOf(o);
    LayoutGroup* g = parts.layout && parts.layout->enabled() ? parts.layout : nullptr;
    ContentSizeFitter* f = parts.fitter && parts.fitter->enabled() ? parts.fitter : nullptr;
    pre.push_back(Node{rt, g, f});
    for (Transform* t : rt->children())
        if (auto* crt = dynamic_cast<RectTransform*>(t)) Collect(crt, pre);
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform* root) {
    if (!root) return;
    // Kept between calls to reuse its memory, one list per thread. A group or fitter must not call
    // RebuildTree from inside the pass, because the nested call would clear the list being walked.
    static thread_local std::vector<Node> nodes;
    nodes.clear();
    Collect(root, nodes);
    bool any = false;
    for (const Node& n : nodes) any = any || n.group || n.fitter;
    if (!any) return;
    for (int axis = 0; axis < 2; ++axis) {
        // Reverse order reaches children before parents, so a nested group's totals are ready when
        // its parent asks for them.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if (it->group) it->group->CalculateLayoutInput(axis);
        for (const Node& n : nodes) {
            // The fitter goes first because the group beside it divides up the size the fitter
            // sets. It also runs after the parent's placement, so its size replaces the one the
            // parent gave on this axis.
            if (n.fitter) n.fitter->SetLayout(axis);
            if (n.group) n.group->SetLayout(axis);
        }
    }
}

}  // namespace engine
