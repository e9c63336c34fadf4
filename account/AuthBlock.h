// The full-screen fade overlay of the guest profile switcher: black fading in over 0.1 s while a
// switch signs in, fading out over 0.3 s after a delay once it has answered.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace zavik {

class AuthBlock : public engine::Behaviour {
public:
    static constexpr float kShowDuration = 0.1f;
    static constexpr float kHideDuration = 0.3f;

    engine::Ref<engine::Image> Blackout;

    void Show();
    void Hide(float delay);

protected:
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
