/*
 * Turns pointer positions into values, and values into anchors, for sliders and scroll bars. A
 * screen point is brought into the local space of the area the handle moves in, made a 0..1
 * fraction and flipped for the reversed directions. Set then bounds and rounds the value, stores
 * it, updates the visuals and notifies last, so listeners see the control already in its new
 * state.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

namespace {
// The slider's and the scrollbar's directions name the same four ways.
template <class Direction>
bool Reversed(Direction d) {
    return d == Direction::RightToLeft || d == Direction::TopToBottom;
}
template <class Direction>
int AxisOf(Direction d) {
    return (d == Direction::LeftToRight || d == Direction::RightToLeft) ? 0 : 1;
}

// Fraction of `p` (screen) along the container's rect on an axis.
float FractionIn(RectTransform* container, Vec2 screen, int axis) {
    Vec3 local = container->InverseTransformPoint(Vec3(screen.x, screen.y, 0));
    engine::Rect r = container->rect();
    float len = axis == 0 ? r.width : r.height;
    if (len <= 0) return 0;
    // The rectangle's origin need not be 0: with r.x at -50 and a length of 200, a local x of 0
    // gives 0.25.
    return Mathf::Clamp01(((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / len);
}

// Both anchors are read first so that the other axis keeps its values.
void SetAxisAnchors(RectTransform* rt, int axis, float min, float max) {
    Vec2 amin = rt->anchorMin(), amax = rt->anchorMax();
    if (axis == 0) {
        amin.x = min;
        amax.x = max;
    } else {
        amin.y = min;
        amax.y = max;
    }
    rt->SetAnchors(amin, amax);
}
}  // namespace

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return minValue == maxValue ? 0 : Mathf::InverseLerp(minValue, maxValue, _value);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue, maxValue, v));
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its bounds in order, while minValue may be the larger of the two.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding, so a drag within one whole step raises no event.
    // Visuals are still refreshed, since the limits may have changed around the same value.
    if (v == _value) {
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(_direction);
    float n = normalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        // A reversed fill grows from the far end: at 0.3 it covers 0.7..1 instead of 0..0.3.
        if (Reversed(_direction))
            SetAxisAnchors(f, axis, 1 - n, 1);
        else
            SetAxisAnchors(f, axis, 0, n);
    }
    if (RectTransform* h = handleRect.Get()) {
        float at = Reversed(_direction) ? 1 - n : n;
        SetAxisAnchors(h, axis, at, at);
    }
}

// Measures along the handle's parent, else the fill's parent, else the slider's own rectangle.
void Slider::UpdateFromPointer(Vec2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->Parent());
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->Parent());
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    float t = FractionIn(area, screen, AxisOf(_direction));
    SetNormalizedValue(Reversed(_direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    UpdateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    UpdateFromPointer(e.position);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Scrollbar::SetSize(float s) {
    _size = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.3 * 4 rounds to 1 and
    // gives 0.25. A count of 0 or 1 leaves the value continuous and avoids dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (v == _value) {
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    int axis = AxisOf(direction);
    bool reversed = Reversed(direction);
    float v = reversed ? 1 - _value : _value;
    // The handle travels only the length it does not fill, so it stays inside: size 0.2 at value
    // 0.5 spans 0.4..0.6.
    float start = v * (1 - _size);
    SetAxisAnchors(h, axis, start, start + _size);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    (void)e;
}

// Reverses the placement in UpdateVisuals and centres the handle on the pointer. In an area 200
// long with size 0.2 the travel is 160 and half the handle 20, so a pointer at 100 gives 80 / 160
// = 0.5. A handle that fills the area has no travel and keeps its value.
void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    RectTransform* h = handleRect.Get();
    RectTransform* area = h ? dynamic_cast<RectTransform*>(h->Parent()) : nullptr;
    if (!area) return;
    int axis = AxisOf(direction);
    bool reversed = Reversed(direction);
    Vec3 local = area->InverseTransformPoint(Vec3(e.position.x, e.position.y, 0));
    engine::Rect r = area->rect();
    float len = (axis == 0 ? r.width : r.height) * (1 - _size);
    if (len <= 0) return;
    float handleLen = (axis == 0 ? r.width : r.height) * _size;
    float pos = (axis == 0 ? local.x - r.x : local.y - r.y) - handleLen * 0.5f;
    float v = Mathf::Clamp01(pos / len);
    SetValue(reversed ? 1 - v : v);
}

}  // namespace engine
