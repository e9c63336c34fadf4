#pragma once
// The game's sound effects by name ("game_card_drop", "gui_standard_tap", ...): each is rendered
// by SoundSynth from its recipe on first use and kept, so every later load is the same clip.
// Unknown names give null; callers treat that as "nothing to play".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace engine {

class AudioClip;

class SoundLibrary {
public:
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    static bool Has(std::string_view name);
    // Every name in the library, in a fixed order.
    static std::vector<std::string> Names();
    static const SoundRecipe* Recipe(std::string_view name);
};

}  // namespace engine
