// Plays a sound when its control is tapped: "gui_standard_tap" at its own volume when no clip
// name is set, else the named entry at full volume.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace zavik {

class PlayClick : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    std::string clipName;
    float volume = 1.0f;

    void OnPointerClick(engine::PointerEventData& e) override;
    void Play();
};

}  // namespace zavik
