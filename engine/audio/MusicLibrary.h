#pragma once
// The game's music by clip name ("music_main_menu", "music_game_play"): short tunes of our own,
// written here as scores (tempo, a chord a bar, bass, melody, for the table a light beat) and
// rendered by SoundSynth. A clip's length is known at once; its samples are rendered the first
// time it is played and kept, so every later load is the same clip. Unknown names give null.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace engine {

class AudioClip;

class MusicLibrary {
public:
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    // Every name in the library, in a fixed order.
    static std::vector<std::string> Names();
    static const SoundRecipe* Recipe(std::string_view name);
};

}  // namespace engine
