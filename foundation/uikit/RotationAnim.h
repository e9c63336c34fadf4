// A spinner: turns its rectangle a full circle about z over Duration (clockwise or not),
// linearly and for ever. Built once when it starts; paused while inactive, resumed when active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace zavik {

class RotationAnim : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Rect;
    bool Clockwise = true;
    float Duration = 1;

    const engine::Sequence& sequence() const { return _sequence; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
