#pragma once
// A keyed curve: values at key times joined by cubic Hermite segments with each key's in and out
// tangents, held flat before the first key and after the last. Views build their eases from it
// ("a curve through (0, 0) and (1, 1) with flat tangents" is 3t^2 - 2t^3) and hand it to a tween
// through AsEase.

#include <vector>

#include "engine/tween/Ease.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Inserts a key in time order; a key at an existing time replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    float Evaluate(float time) const;
    // EaseFunction form: the curve read at time / duration.
    EaseFunction AsEase() const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
