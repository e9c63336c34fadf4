// The pulsing waiting caption: its text breathes between alpha 0.75 and 0.5, a second each way,
// for as long as it shows: enabling plays, disabling pauses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace zavik {

class PlayerWaitingPulsation : public engine::Behaviour {
public:
    static const char* ClassName() { return "PlayerWaitingPulsation"; }

    bool IsPlaying() const { return _sequence.IsPlaying(); }

    engine::Ref<engine::Text> Text;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _duration = 1;
    engine::Sequence _sequence;
    bool _built = false;
};

}  // namespace zavik
