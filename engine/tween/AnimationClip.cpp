/*
 * Binds one curve to each property and poses an object by writing the curve's value at a given
 * time. The clip's length is worked out from the curves on each call, so replacing a curve changes
 * it at once.
 */
#include "engine/tween/AnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void AnimationClip::SetCurve(Property property, AnimationCurve curve) {
    for (auto& [bound, existing] : _curves) {
        if (bound == property) {
            existing = std::move(curve);
            return;
        }
    }
    _curves.emplace_back(property, std::move(curve));
}

const AnimationCurve* AnimationClip::GetCurve(Property property) const {
    for (const auto& [bound, curve] : _curves)
        if (bound == property) return &curve;
    return nullptr;
}

float AnimationClip::length() const {
    float end = 0;
    for (const auto& [property, curve] : _curves)
        if (!curve.keys().empty()) end = std::max(end, curve.keys().back().time);
    return end;
}

void AnimationClip::SampleAnimation(GameObject& object, float time) const {
    for (const auto& [property, curve] : _curves) {
        // An empty curve evaluates to 0, so without this skip it would pull the object to y = 0.
        if (curve.keys().empty()) continue;
        switch (property) {
            case Property::LocalPositionY: {
                // Starts from the current position so that x and z survive.
                Vec3 position = object.transform()->localPosition();
                position.y = curve.Evaluate(time);
                object.transform()->SetLocalPosition(position);
                break;
            }
        }
    }
}

}  // namespace engine
