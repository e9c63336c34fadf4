/*
 * Builds tweens by pairing a getter and a setter for one property with an end value, then
 * registering the result with the tween manager. The public functions that make a tween go through
 * Make, directly or via another factory, and wrap the returned core in a Tween handle. Transform
 * and RectTransform factories also pass the object as the tween's target, because their lambdas
 * hold it as a raw pointer. The rotation factories additionally install a hook that shortens the
 * turn.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {
namespace {

// The core comes back with its concrete type, not as a Tween, so that Rotate and LocalRotate can
// still set adjustChange on it.
template <class T>
std::shared_ptr<detail::Tweener<T>> Make(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                         float duration, Object* target) {
    auto core = std::make_shared<detail::Tweener<T>>(std::move(getter), std::move(setter), end, duration);
    // A null target leaves the tween untied: the getter and setter must then stay callable for as
    // long as the tween lives, unless the caller ties it later with SetTarget.
    if (target) {
        core->target = target;
        core->hasTarget = true;
    }
    TweenManager::Instance().Add(core);
    return core;
}

// Brings an angle difference into -180..180. fmod keeps the sign of its input, so both ends need a
// correction: 350 becomes -10, -270 becomes 90, and 540 becomes 180. Exactly 180 or -180 is left
// as it is.
float WrapAngle(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Wraps each axis on its own. Turning from 10 to 350 is a change of 340, which becomes -20. A
// change of 360 becomes 0, so a full spin needs FastBeyond360.
void ShortWay(Vec3& change) {
    change = {WrapAngle(change.x), WrapAngle(change.y), WrapAngle(change.z)};
}

}  // namespace

// The return type is qualified because inside this namespace the plain name Sequence means this
// function, which hides the class.
engine::Sequence Sequence() {
    return engine::Sequence::Create();
}

Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float end, float duration) {
    return Tween(Make<float>(std::move(getter), std::move(setter), end, duration, nullptr));
}
Tween To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, Vec2 end, float duration) {
    return Tween(Make<Vec2>(std::move(getter), std::move(setter), end, duration, nullptr));
}
Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 end, float duration) {
    return Tween(Make<Vec3>(std::move(getter), std::move(setter), end, duration, nullptr));
}
Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color end, float duration) {
    return Tween(Make<Color>(std::move(getter), std::move(setter), end, duration, nullptr));
}

// The getter returns the captured start value, so nothing outside the tween is read. An empty
// onUpdate is allowed: the tween still runs for its duration, and its values are dropped.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return Tween(Make<float>([from] { return from; },
                             [cb = std::move(onUpdate)](const float& v) {
                                 if (cb) cb(v);
                             },
                             to, duration, nullptr));
}

// t must not be null, as the lambdas dereference it unchecked. Passing it as the target too is
// what ends the tween once the transform is destroyed.
Tween Move(Transform* t, Vec3 worldPosition, float duration) {
    return Tween(Make<Vec3>([t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, worldPosition,
                            duration, t));
}

Tween LocalMove(Transform* t, Vec3 localPosition, float duration) {
    return Tween(Make<Vec3>([t] { return t->localPosition(); }, [t](const Vec3& v) { t->SetLocalPosition(v); },
                            localPosition, duration, t));
}

Tween LocalMoveX(Transform* t, float x, float duration) {
    return Tween(Make<float>([t] { return t->localPosition().x; },
                             [t](const float& v) {
                                 // The other two axes are read again at each write instead of
                                 // being remembered from the start, so tweens on x, y and z can
                                 // run at once without undoing each other.
                                 Vec3 p = t->localPosition();
                                 p.x = v;
                                 t->SetLocalPosition(p);
                             },
                             x, duration, t));
}

Tween LocalMoveY(Transform* t, float y, float duration) {
    return Tween(Make<float>([t] { return t->localPosition().y; },
                             [t](const float& v) {
                                 Vec3 p = t->localPosition();
                                 p.y = v;
                                 t->SetLocalPosition(p);
                             },
                             y, duration, t));
}

Tween LocalMoveZ(Transform* t, float z, float duration) {
    return Tween(Make<float>([t] { return t->localPosition().z; },
                             [t](const float& v) {
                                 Vec3 p = t->localPosition();
                                 p.z = v;
                                 t->SetLocalPosition(p);
                             },
                             z, duration, t));
}

Tween Rotate(Transform* t, Vec3 worldEuler, float duration, RotateMode mode) {
    auto core =
        Make<Vec3>([t] { return t->rotation(); }, [t](const Vec3& v) { t->SetRotation(v); }, worldEuler, duration, t);
    // Make has already registered the tween, but its start value, and so its change, is not known
    // until it starts, which leaves time to install the hook here.
    if (mode == RotateMode::Fast) core->adjustChange = &ShortWay;
    return Tween(core);
}

Tween LocalRotate(Transform* t, Vec3 localEuler, float duration, RotateMode mode) {
    auto core = Make<Vec3>([t] { return t->localRotation(); }, [t](const Vec3& v) { t->SetLocalRotation(v); },
                           localEuler, duration, t);
    if (mode == RotateMode::Fast) core->adjustChange = &ShortWay;
    return Tween(core);
}

Tween Scale(Transform* t, Vec3 localScale, float duration) {
    return Tween(Make<Vec3>([t] { return t->localScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, localScale,
                            duration, t));
}

// The factor goes to z as well: 1.2 tweens towards (1.2, 1.2, 1.2).
Tween Scale(Transform* t, float uniformScale, float duration) {
    return Scale(t, Vec3(uniformScale, uniformScale, uniformScale), duration);
}

Tween AnchorPos(RectTransform* t, Vec2 anchoredPosition, float duration) {
    return Tween(Make<Vec2>([t] { return t->anchoredPosition(); }, [t](const Vec2& v) { t->SetAnchoredPosition(v); },
                            anchoredPosition, duration, t));
}

Tween AnchorPosX(RectTransform* t, float x, float duration) {
    return Tween(Make<float>([t] { return t->anchoredPosition().x; },
                             [t](const float& v) {
                                 // Keeps the current y, so this can run beside AnchorPosY on the
                                 // same rectangle.
                                 t->SetAnchoredPosition({v, t->anchoredPosition().y});
                             },
                             x, duration, t));
}

Tween AnchorPosY(RectTransform* t, float y, float duration) {
    return Tween(Make<float>([t] { return t->anchoredPosition().y; },
                             [t](const float& v) {
                                 t->SetAnchoredPosition({t->anchoredPosition().x, v});
                             },
                             y, duration, t));
}

Tween SizeDelta(RectTransform* t, Vec2 size, float duration) {
    return Tween(
        Make<Vec2>([t] { return t->sizeDelta(); }, [t](const Vec2& v) { t->SetSizeDelta(v); }, size, duration, t));
}

// Drives one anchor corner; moving both takes a second tween from AnchorMax, over the same
// duration if they are to stay in step.
Tween AnchorMin(RectTransform* t, Vec2 anchor, float duration) {
    return Tween(
        Make<Vec2>([t] { return t->anchorMin(); }, [t](const Vec2& v) { t->SetAnchorMin(v); }, anchor, duration, t));
}

Tween AnchorMax(RectTransform* t, Vec2 anchor, float duration) {
    return Tween(
        Make<Vec2>([t] { return t->anchorMax(); }, [t](const Vec2& v) { t->SetAnchorMax(v); }, anchor, duration, t));
}

}  // namespace engine::Tweens
