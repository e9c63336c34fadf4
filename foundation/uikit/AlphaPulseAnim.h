// A picture that pulses: its alpha goes from 1 to 0 and back over Duration each way (in-out
// cubic), for ever. The sequence is built once when the widget starts and is paused while the
// object is inactive and resumed when it is active again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace zavik {

class AlphaPulseAnim : public engine::Behaviour {
public:
    engine::Ref<engine::Image> Image;
    float MinAplha = 0;  // kept for the scene; the pulse always spans 1 to 0
    float MaxAplha = 1;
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
