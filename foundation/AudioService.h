// Plays named sound effects through a pool of sources and keeps the user's sound switches.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "foundation/GameServiceArgs.h"

namespace zavik {

struct AudioArgs : GameServiceArgs {
    bool SoundsEnabled = true;
    bool MusicEnabled = true;
    float SoundsVolume = 1.0f;
    float MusicVolume = 1.0f;
    // Mixer groups and the resources that list the clips of effects and of music.
    std::string SoundsGroup;
    std::string MusicGroup;
    std::string SoundsAudioContainerTemplate;
    std::string MusicAudioContainerTemplate;
};

class AudioService : public engine::Behaviour {
public:
    static const char* ClassName() { return "AudioService"; }
    virtual void Init(const AudioArgs& args);
};

} // namespace zavik
