#pragma once
// Factories of tweens and sequences. Each returns a playing tween with the default ease (OutQuad)
// that ends at the given value; its start value is read when it starts. Tweens of a component's
// property are tied to that component: once it is destroyed the tween dies quietly.
//
//   Sequence s = Tweens::Sequence();
//   s.Append(Tweens::LocalMove(card, {0, 120, 0}, 0.36f));
//   s.Join(Tweens::LocalRotate(card, {0, 0, 180}, 0.36f).SetEase(Ease::Linear));
//   s.InsertCallback(0.28f, [ref = Ref<Card>(card)] { if (ref) ref->Landed(); });

#include <concepts>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweenable.h"

namespace engine {

class Transform;
class RectTransform;

namespace Tweens {

engine::Sequence Sequence();

// --- any value through a getter and a setter (custom properties) ---
Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float end, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, Vec2 end, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color end, float duration);
// A plain float from `from` to `to`, handed to onUpdate every frame it runs.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);

// --- transforms ---
Tween Move(Transform* t, Vec3 worldPosition, float duration);
Tween LocalMove(Transform* t, Vec3 localPosition, float duration);
Tween LocalMoveX(Transform* t, float x, float duration);
Tween LocalMoveY(Transform* t, float y, float duration);
Tween LocalMoveZ(Transform* t, float z, float duration);
// Euler degrees; Fast turns each angle the short way, FastBeyond360 the literal difference.
Tween Rotate(Transform* t, Vec3 worldEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, Vec3 localEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Scale(Transform* t, Vec3 localScale, float duration);
Tween Scale(Transform* t, float uniformScale, float duration);

// --- rect transforms ---
Tween AnchorPos(RectTransform* t, Vec2 anchoredPosition, float duration);
Tween AnchorPosX(RectTransform* t, float x, float duration);
Tween AnchorPosY(RectTransform* t, float y, float duration);
Tween SizeDelta(RectTransform* t, Vec2 size, float duration);
Tween AnchorMin(RectTransform* t, Vec2 anchor, float duration);
Tween AnchorMax(RectTransform* t, Vec2 anchor, float duration);

// --- widgets ---
// Any scene component with the property pairs of Tweenable.h: GetAlpha() or alpha() with
// SetAlpha(float); GetColor() or color() with SetColor(Color); GetFillAmount() or fillAmount()
// with SetFillAmount(float). The tween is tied to the widget.
template <class W>
requires std::derived_from<W, Object> && AlphaProperty<W> Tween Fade(W* widget, float to, float duration) {
    return To([widget] { return ReadAlpha(*widget); }, [widget](const float& v) { widget->SetAlpha(v); }, to, duration)
        .SetTarget(widget);
}
template <class W>
requires std::derived_from<W, Object> && ColorProperty<W> Tween ToColor(W* widget, Color to, float duration) {
    return To([widget] { return ReadColor(*widget); }, [widget](const Color& v) { widget->SetColor(v); }, to, duration)
        .SetTarget(widget);
}
template <class W>
requires std::derived_from<W, Object> && FillProperty<W> Tween FillAmount(W* widget, float to, float duration) {
    return To([widget] { return ReadFill(*widget); }, [widget](const float& v) { widget->SetFillAmount(v); }, to,
              duration)
        .SetTarget(widget);
}

}  // namespace Tweens
}  // namespace engine
