// A table of named sound entries: each entry names one or more clips (one is picked at random on
// each play), a volume factor and the solo, priority and loop flags. The tables are data shipped
// under the assets root ("Zavik/Audio/Sounds", "Zavik/Audio/Music"), whose clips are the effects
// (engine::SoundLibrary) and the tunes (engine::MusicLibrary) of our own synthesiser.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

namespace zavik {

struct AudioClipInfo {
    std::string name;
    std::string description;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    float volume = 1.0f;
    bool solo = false;
    bool priority = false;
    bool loop = false;
};

class AudioInfoContainer : public engine::Behaviour {
public:
    std::vector<AudioClipInfo> clips;

    // The first entry of that exact name; an empty entry (no clips) for an empty or unknown name.
    AudioClipInfo GetAudioClipInfo(std::string_view name) const;
    // Replaces every entry of the given entry's name.
    void SetAudioClipInfo(const AudioClipInfo& entry);

    // Fills the table from a resource: a JSON array of {"name", "description", "clips": [sound
    // names], "volume", "solo", "priority", "loop"}. False (logged) when it cannot be read.
    bool LoadFrom(std::string_view resourcePath);
};

}  // namespace zavik
