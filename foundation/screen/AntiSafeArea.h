// Lets a rectangle inside a safe-fitted one cover the whole canvas again, in width, height or
// both, when it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace zavik {

class AntiSafeArea : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> SelfRect;
    engine::Ref<engine::RectTransform> CanvasRect;
    bool Width = true;
    bool Height = true;

    void Apply();

protected:
    void Start() override { Apply(); }
};

}  // namespace zavik
