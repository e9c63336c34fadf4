#pragma once
// A clip of keyed curves, each bound to one property of the object it is played on (the local
// position's y is the one property so far). Its length is the time of its latest key; the
// object's Animation component plays it.

#include <string>
#include <utility>
#include <vector>

#include "engine/tween/AnimationCurve.h"

namespace engine {

class GameObject;

class AnimationClip {
public:
    enum class Property { LocalPositionY };

    explicit AnimationClip(std::string name = {}) : name(std::move(name)) {}

    std::string name;

    // Binds the curve to the property, replacing the curve it had.
    void SetCurve(Property property, AnimationCurve curve);
    const AnimationCurve* GetCurve(Property property) const;
    float length() const;

    // Poses the object as the clip has it `time` seconds in.
    void SampleAnimation(GameObject& object, float time) const;

private:
    std::vector<std::pair<Property, AnimationCurve>> _curves;
};

}  // namespace engine
