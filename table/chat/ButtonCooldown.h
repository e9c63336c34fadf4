// The wait after a chat send: its button is not interactable for Duration seconds while a
// cooldown picture empties and the button's picture fills up again. It survives popup closes;
// a new Run restarts it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Selectable;
}  // namespace engine

namespace zavik {

class ButtonCooldown : public engine::Behaviour {
public:
    static const char* ClassName() { return "ButtonCooldown"; }

    engine::Ref<engine::Image> CooldownImage;
    engine::Ref<engine::Image> ButtonImage;
    float Duration = 1;
    engine::Ref<engine::Selectable> RelatedButton;

    void Run();
    void Stop();

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
