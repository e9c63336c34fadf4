/*
 * Moves a content rectangle under a viewport in response to drags, the wheel, leftover velocity
 * and scroll bars. Bounds are compared in viewport space, and CalculateOffset gives the shift that
 * would bring the content back to its edges. Drag events place the content directly, while
 * LateUpdate springs and glides it once the drag is over, samples velocity during it, then
 * refreshes the bars and raises onValueChanged. OnDrag works from the start positions that
 * OnBeginDrag stores, so it does nothing without one.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
// The result grows ever more slowly and stays below viewSize, keeping the sign of the overshoot:
// 100 past the edge of a 100 wide view gives about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect();
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return Rect();
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& w : corners) {
        Vec3 l = v->InverseTransformPoint(w);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Returns the shift still needed after the content has moved by delta. With a view of 0..100 and
// content at -20..180, a delta of 50 puts the left edge at 30 and the offset is -30.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), cb = ContentBounds();
    Vec2 min(cb.xMin() + delta.x, cb.yMin() + delta.y), max(cb.xMax() + delta.x, cb.yMax() + delta.y);
    if (horizontal) {
        if (min.x > view.xMin())
            offset.x = view.xMin() - min.x;
        else if (max.x < view.xMax())
            offset.x = view.xMax() - max.x;
        // Replaces the result above, which could line up the right edge instead: content at
        // -10..50 in a 0..100 view gets 10, not 50.
        if (cb.width < view.width) offset.x = view.xMin() - min.x;  // short content stays at the left
    }
    if (vertical) {
        if (max.y < view.yMax())
            offset.y = view.yMax() - max.y;
        else if (min.y > view.yMin())
            offset.y = view.yMin() - min.y;
        if (cb.height < view.height) offset.y = view.yMax() - max.y;  // short content stays at the top
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = Vec2();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!v || !content.Get()) return;
    // Measured from where the press began, so the content stays under the finger.
    Vec3 l = v->InverseTransformPoint(Vec3(e.pressPosition.x, e.pressPosition.y, 0));
    _pointerStart = Vec2(l.x, l.y);
    _contentStart = content->anchoredPosition();
    _prevPosition = _contentStart;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging) return;
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    Vec3 l = v->InverseTransformPoint(Vec3(e.position.x, e.position.y, 0));
    Vec2 delta = Vec2(l.x, l.y) - _pointerStart;
    Vec2 pos = _contentStart + delta;
    // Bounds are read at the content's present place, so the argument is the step from there, not
    // the whole drag.
    Vec2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    // At this point pos lies on the edge. An elastic view gives back a damped part of the
    // overshoot, so an offset of -100 in a 100 wide view leaves the content about 35.5 past it.
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Wheel up shows what is above: the content moves down.
    Vec2 d(e.scrollDelta.x, -e.scrollDelta.y);
    Vec2 pos = c->anchoredPosition() + d * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentAnchoredPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time().unscaledDeltaTime();
    Vec2 offset = CalculateOffset(Vec2());
    if (!_dragging && (offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0) && dt > 0) {
        Vec2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& vel = axis == 0 ? _velocity.x : _velocity.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                // Spring back to the edge over about `elasticity` seconds.
                float t = std::min(1.0f, dt / std::max(elasticity, 0.0001f));
                // With elasticity 0.1 and a frame of 0.02 s, t is 0.2 and an offset of 50 shrinks
                // by 10. The cap at 1 prevents overshoot on long frames.
                p += off * t;
                vel = 0;
            } else if (inertia) {
                // Raising to dt makes the slowing independent of frame rate: at 0.135, 13.5% of
                // the speed is left after one second. The cut below 1 ends the long tail.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                p += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 o = CalculateOffset(pos - c->anchoredPosition());
            pos += o;
        }
        SetContentAnchoredPosition(pos);
    }
    // Blending smooths uneven frames, and holding the pointer still before release lets the speed
    // die down.
    if (_dragging && inertia && dt > 0) {
        Vec2 now = c->anchoredPosition();
        Vec2 v = (now - _prevPosition) / dt;
        _velocity = Vec2::Lerp(_velocity, v, dt * 10);
    }
    _prevPosition = c->anchoredPosition();
    UpdateScrollbars();
    Vec2 n = normalizedPosition();
    if (!_notifiedOnce) {  // the first frame only takes note of where the view starts
        _notifiedOnce = true;
        _lastNotified = n;
    } else if (!(n == _lastNotified)) {
        _lastNotified = n;
        onValueChanged.Invoke(n);
    }
}

// Content 300 wide starting at -50 in a 0..100 view hides 200, so x is 50 / 200 = 0.25. Overshoot
// gives values outside 0..1; content that fits reads as left and top.
Vec2 ScrollRect::normalizedPosition() {
    Rect view = ViewBounds(), cb = ContentBounds();
    Vec2 out;
    float hs = cb.width - view.width;
    out.x = hs > 0.0001f ? (view.xMin() - cb.xMin()) / hs : 0;
    float vs = cb.height - view.height;
    out.y = vs > 0.0001f ? (view.yMin() - cb.yMin()) / vs : 1;
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPositionAxis(v.x, 0);
    SetNormalizedPositionAxis(v.y, 1);
}

// Inverse of normalizedPosition for one axis: value 0.25 with 200 hidden puts the content's lower
// edge 50 before the view's. A successful move also clears the velocity of both axes.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view = ViewBounds(), cb = ContentBounds();
    float hidden = axis == 0 ? cb.width - view.width : cb.height - view.height;
    if (hidden <= 0) return;
    float contentMin = axis == 0 ? cb.xMin() : cb.yMin();
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float wantedMin = viewMin - value * hidden;
    float delta = wantedMin - contentMin;
    Vec2 p = c->anchoredPosition();
    if (axis == 0)
        p.x += delta;
    else
        p.y += delta;
    c->SetAnchoredPosition(p);
    _velocity = Vec2();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    _hBar = bar;
    // Values written by UpdateScrollbars are ignored here, so the view does not answer its own
    // refresh.
    _hBarConn = bar ? bar->onValueChanged.Subscribe([this](float v) {
        if (!_updatingBars) SetNormalizedPositionAxis(v, 0);
    })
                    : Connection();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    _vBar = bar;
    _vBarConn = bar ? bar->onValueChanged.Subscribe([this](float v) {
        if (!_updatingBars) SetNormalizedPositionAxis(v, 1);
    })
                    : Connection();
}

// SetValue notifies listeners, so without the flag a refresh that changes a bar would return
// through SetNormalizedPositionAxis and wipe the velocity, ending the glide.
void ScrollRect::UpdateScrollbars() {
    _updatingBars = true;
    Rect view = ViewBounds(), cb = ContentBounds();
    Vec2 n = normalizedPosition();
    if (Scrollbar* b = _hBar.Get()) {
        b->SetSize(cb.width > 0 ? Mathf::Clamp01(view.width / cb.width) : 1);
        b->SetValue(n.x);
    }
    if (Scrollbar* b = _vBar.Get()) {
        b->SetSize(cb.height > 0 ? Mathf::Clamp01(view.height / cb.height) : 1);
        b->SetValue(n.y);
    }
    _updatingBars = false;
}

}  // namespace engine
