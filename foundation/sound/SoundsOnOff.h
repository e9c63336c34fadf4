// A switch button for sound: SwitchMusic flips the music switch, SwitchSounds the effects switch.
// Its image shows the "on" sprite while music is on, whichever switch the scene binds.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class SoundsOnOff : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> soundOn;
    std::shared_ptr<engine::Sprite> soundOff;
    // Present for the scenes; the switch does not change them.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> labelOn;
    engine::Ref<engine::Text> labelOff;

    void SwitchMusic();
    void SwitchSounds();
    void OnEnabled() { Refresh(); }

protected:
    void Start() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace zavik
