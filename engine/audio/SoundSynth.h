#pragma once
// Our own synthesiser of the game's short sound effects: each sound is a recipe of a few layers
// (a tone that may glide between two pitches, or filtered noise) with an attack-release envelope,
// mixed and normalised into 16-bit mono PCM. Rendering is deterministic: the noise of a layer is
// seeded from the recipe, so a sound is the same on every run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SynthLayer {
    enum class Wave { Sine, Square, Triangle, Noise };
    Wave wave = Wave::Sine;
    float start = 0;        // seconds from the sound's start
    float duration = 0.1f;  // seconds
    float freqStart = 440;  // Hz; a tone glides exponentially to freqEnd
    float freqEnd = 440;
    float gain = 1;
    float attack = 0.005f;   // seconds of linear rise; the rest falls away quadratically
    float lowpass = 0;       // Hz, for noise (0: unfiltered)
    float vibratoHz = 0;     // pitch wobble
    float vibratoDepth = 0;  // fraction of the pitch
};

struct SoundRecipe {
    std::string name;
    std::vector<SynthLayer> layers;
};

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;
    // Mono samples, peak at 80 % of full scale (silence stays silent).
    static std::vector<std::int16_t> Render(const SoundRecipe& recipe, int sampleRate = kSampleRate);
    // The number of samples Render gives, without rendering.
    static std::size_t SampleCount(const SoundRecipe& recipe, int sampleRate = kSampleRate);
};

}  // namespace engine
