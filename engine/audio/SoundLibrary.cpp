/*
 * Describes each sound effect as a few synth layers and serves the rendered clips by name. Small
 * helpers build the layers, Recipes collects them once into a static table, and Load renders a
 * recipe on its first request and caches the clip. Render scales every sound to the same peak, so
 * the gains below weigh the layers of one sound against each other and do not make one sound
 * louder than another. Pointers from Recipe stay valid because the table does not change after it
 * is built.
 */
#include "engine/audio/SoundLibrary.h"

#include <map>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

using Wave = SynthLayer::Wave;

// Glides from f0 to f1 over the whole duration; equal values give a steady pitch. The attack is
// part of the duration, not added to it.
SynthLayer Tone(Wave wave, float start, float duration, float f0, float f1, float gain, float attack = 0.005f) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.duration = duration;
    l.freqStart = f0;
    l.freqEnd = f1;
    l.gain = gain;
    l.attack = attack;
    return l;
}

// The frequencies keep their defaults, which Render ignores for noise; a lowpass of 0 would leave
// the noise unfiltered.
SynthLayer Noise(float start, float duration, float lowpass, float gain, float attack = 0.002f) {
    SynthLayer l;
    l.wave = Wave::Noise;
    l.start = start;
    l.duration = duration;
    l.lowpass = lowpass;
    l.gain = gain;
    l.attack = attack;
    return l;
}

// Works on its own copy of the layer, so it can wrap a Tone call directly. The depth is a fraction
// of the pitch: 0.08 at 600 Hz swings between 552 and 648 Hz.
SynthLayer Wobble(SynthLayer l, float hz, float depth) {
    l.vibratoHz = hz;
    l.vibratoDepth = depth;
    return l;
}

// A card slapped on the cloth: a dull noise burst over a low thump.
std::vector<SynthLayer> Slap(float lowpass, float thump) {
    // The thump drops to 60 % of its pitch, 140 to 84 Hz for example, and outlasts the noise by
    // 0.02 s.
    return {Noise(0, 0.07f, lowpass, 1.0f), Tone(Wave::Sine, 0, 0.09f, thump, thump * 0.6f, 0.7f, 0.002f)};
}

// A card slid across cloth or out of a pack.
std::vector<SynthLayer> Swish(float duration, float lowpass, float gain = 1.0f) {
    // The slow attack makes the noise swell instead of hit: a 0.2 s swish peaks at 0.07 s and then
    // falls away.
    return {Noise(0, duration, lowpass, gain, duration * 0.35f)};
}

// Plays the notes in order, one every step seconds, each with a quiet sine an octave above. Length
// is independent of step, so notes overlap when it is longer: three notes at step 0.07 and length
// 0.2 start at 0, 0.07 and 0.14 and end at 0.34 s.
std::vector<SynthLayer> Notes(std::initializer_list<float> freqs, float step, float length, Wave wave, float gain) {
    std::vector<SynthLayer> layers;
    float at = 0;
    for (float f : freqs) {
        layers.push_back(Tone(wave, at, length, f, f, gain, 0.004f));
        layers.push_back(Tone(Wave::Sine, at, length, f * 2, f * 2, gain * 0.25f, 0.004f));
        at += step;
    }
    return layers;
}

const std::vector<SoundRecipe>& Recipes() {
    // Built by a lambda that runs once, on the first call. The order of the add calls is the order
    // Names returns.
    static const std::vector<SoundRecipe> recipes = [] {
        std::vector<SoundRecipe> r;
        // The name is the exact lookup key, spaces and capitals included, and also seeds the
        // noise, so renaming a sound slightly changes its noise. If a name were added twice,
        // Recipe would find the first.
        auto add = [&r](std::string name, std::vector<SynthLayer> layers) {
            r.push_back({std::move(name), std::move(layers)});
        };

        // --- the table ---
        add("game_bito_1", Swish(0.22f, 2600));
        add("game_bito_2", Swish(0.3f, 1800));
        add("game_card_drop", Slap(3000, 140));
        add("drop card main player", Slap(2600, 120));
        add("game_card_drop_done", Slap(4200, 180));
        add("game_card_hand_pull", Swish(0.12f, 5000, 0.8f));
        add("game_card_hand_drop", Slap(2000, 110));
        add("game_opponent_card_pull", Swish(0.1f, 4200, 0.7f));
        add("game_card_pull", Swish(0.09f, 6000, 0.8f));
        // The thump starts at 0.1 s, before the noise ends at 0.14 s, so the two run together.
        add("game_card_pullBack", {Noise(0, 0.14f, 3500, 0.8f, 0.01f), Tone(Wave::Sine, 0.1f, 0.06f, 160, 110, 0.5f)});
        add("game_chatMessage", Notes({988, 1319}, 0.08f, 0.25f, Wave::Sine, 0.8f));
        add("game_chat_beaten", Notes({523, 659, 784}, 0.06f, 0.22f, Wave::Triangle, 0.7f));
        // Falls one octave; as the glide is exponential, it passes about 368 Hz halfway, not 390.
        add("game_chat_grab", {Tone(Wave::Triangle, 0, 0.3f, 520, 260, 0.8f)});
        // Two ticks of 35 ms, 90 ms apart, which leaves 55 ms of silence between them.
        add("game_doubleTap", {Tone(Wave::Square, 0, 0.035f, 1400, 1400, 0.5f, 0.001f),
                               Tone(Wave::Square, 0.09f, 0.035f, 1400, 1400, 0.5f, 0.001f)});
        add("game_player_beru", {Noise(0, 0.35f, 2200, 0.9f, 0.05f), Tone(Wave::Sine, 0.25f, 0.12f, 150, 100, 0.6f)});
        add("game_player_in", Notes({392, 523, 659}, 0.07f, 0.2f, Wave::Sine, 0.7f));
        add("game_player_in_free", Notes({440, 554, 659}, 0.07f, 0.2f, Wave::Triangle, 0.7f));
        add("game_player_out", Notes({659, 523, 392}, 0.08f, 0.22f, Wave::Sine, 0.7f));
        // With a single note the step is never used to place another, so 0 is fine.
        add("game_player_ready", Notes({1047}, 0.0f, 0.3f, Wave::Sine, 0.8f));
        {
            std::vector<SynthLayer> shuffle;
            // Nine bursts of 40 ms, one every 45 ms, leave 5 ms gaps that keep them distinct. The
            // gain cycles through 0.7, 0.73 and 0.76, so they are not all alike.
            for (int i = 0; i < 9; ++i)
                shuffle.push_back(Noise(i * 0.045f, 0.04f, 3800, 0.7f + 0.03f * (i % 3), 0.002f));
            add("game_shuffle_deck", shuffle);
            std::vector<SynthLayer> end;
            for (int i = 0; i < 5; ++i) end.push_back(Noise(i * 0.05f, 0.045f, 3200, 0.8f, 0.002f));
            // Comes after the last burst, which ends at 0.245 s.
            end.push_back(Tone(Wave::Sine, 0.26f, 0.1f, 130, 90, 0.7f));
            add("game_shuffle_end", end);
        }
        add("game_end_winner", Notes({523, 659, 784, 1047}, 0.11f, 0.35f, Wave::Triangle, 0.8f));
        add("game_end_looser", Notes({392, 370, 349, 262}, 0.16f, 0.4f, Wave::Triangle, 0.7f));
        add("game_end_looser_hat_2", {Wobble(Tone(Wave::Sine, 0, 0.45f, 600, 160, 0.9f), 11, 0.08f)});
        {
            std::vector<SynthLayer> haha;
            for (int i = 0; i < 3; ++i) {
                // Each of the three syllables starts lower than the one before: 330, 305, then 280
                // Hz.
                const float f = 330 - 25 * i;
                haha.push_back(Wobble(Tone(Wave::Triangle, i * 0.17f, 0.13f, f, f * 0.9f, 0.7f, 0.01f), 30, 0.05f));
                haha.push_back(Noise(i * 0.17f, 0.05f, 1800, 0.35f));
            }
            add("game_end_looser_hat_haha", haha);
        }
        add("game_coins_bank_start", {Tone(Wave::Sine, 0, 0.12f, 2093, 2093, 0.6f, 0.001f),
                                      Tone(Wave::Sine, 0.05f, 0.15f, 2637, 2637, 0.5f, 0.001f)});
        add("game_coins_bank_end", {Tone(Wave::Sine, 0, 0.18f, 2637, 2637, 0.6f, 0.001f),
                                    Tone(Wave::Sine, 0.06f, 0.25f, 3136, 3136, 0.5f, 0.001f)});
        add("game_chips_bank_start",
            {Noise(0, 0.03f, 2500, 0.8f), Tone(Wave::Triangle, 0, 0.08f, 900, 800, 0.5f, 0.001f)});
        add("game_chips_bank_end", {Noise(0, 0.03f, 2500, 0.8f), Noise(0.06f, 0.03f, 2500, 0.7f),
                                    Tone(Wave::Triangle, 0.06f, 0.1f, 800, 700, 0.5f, 0.001f)});

        // --- the menus ---
        add("gui_standard_tap",
            {Tone(Wave::Sine, 0, 0.04f, 1800, 1200, 0.8f, 0.001f), Noise(0, 0.012f, 6000, 0.3f, 0.001f)});
        // Opening glides up and closing below glides down over the same range; keep the two
        // mirrored when tuning either.
        add("gui_expand_smth_open",
            {Tone(Wave::Sine, 0, 0.16f, 500, 900, 0.7f, 0.01f), Noise(0, 0.14f, 2500, 0.3f, 0.04f)});
        add("gui_expand_smth_close",
            {Tone(Wave::Sine, 0, 0.16f, 900, 500, 0.7f, 0.01f), Noise(0, 0.14f, 2500, 0.3f, 0.04f)});
        add("gui_expand_userProfile",
            {Tone(Wave::Sine, 0, 0.22f, 400, 800, 0.6f, 0.02f), Noise(0, 0.2f, 3000, 0.4f, 0.08f)});
        add("gui_mainMenu_slide1", Swish(0.2f, 2800));
        add("gui_mainMenu_slide2", Swish(0.24f, 2200));
        add("gui_profile_slide_open",
            {Noise(0, 0.26f, 2600, 0.8f, 0.1f), Tone(Wave::Sine, 0, 0.26f, 300, 500, 0.3f, 0.1f)});
        add("gui_profile_slide_close",
            {Noise(0, 0.26f, 2600, 0.8f, 0.1f), Tone(Wave::Sine, 0, 0.26f, 500, 300, 0.3f, 0.1f)});
        return r;
    }();
    return recipes;
}

// Local to this source file, so it is separate from the music cache and equal names would not
// clash. std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

const SoundRecipe* SoundLibrary::Recipe(std::string_view name) {
    for (const SoundRecipe& r : Recipes()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// Only looks at the recipe table; nothing is rendered or cached.
bool SoundLibrary::Has(std::string_view name) {
    return Recipe(name) != nullptr;
}

std::vector<std::string> SoundLibrary::Names() {
    std::vector<std::string> names;
    for (const SoundRecipe& r : Recipes()) names.push_back(r.name);
    return names;
}

std::shared_ptr<AudioClip> SoundLibrary::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const SoundRecipe* recipe = Recipe(name);
    if (!recipe) return nullptr;
    // The samples are rendered right here, so the first Load of a name carries the whole cost. The
    // cache keeps a reference, so the clip survives when callers drop theirs.
    auto clip = std::make_shared<AudioClip>(recipe->name, SoundSynth::kSampleRate, 1,
                                            SoundSynth::Render(*recipe, SoundSynth::kSampleRate));
    cache.emplace(recipe->name, clip);
    return clip;
}

}  // namespace engine
