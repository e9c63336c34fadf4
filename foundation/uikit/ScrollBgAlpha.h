// Brightens a list's backdrop while the list scrolls fast: the alpha rises by Speed per second
// while the vertical scrolling speed is above VelocityTrashhold (canvas units per second) and
// falls by as much otherwise, within [MinAlpha, MaxAplha].
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class ScrollRect;
}  // namespace engine

namespace zavik {

class ScrollBgAlpha : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<engine::Image> Image;
    float MinAlpha = 0.33f;
    float MaxAplha = 1;
    float Speed = 0.5f;
    float VelocityTrashhold = 500;

    float currentAlpha() const { return _currentAlpha; }

    void Update() override;

private:
    float _currentAlpha = 0;
};

}  // namespace zavik
