/*
 * Turns two scores written in beats into lists of synth layers and hands them out as audio clips
 * by name. Arrange converts beats to seconds at the score's tempo and emits the pad, bass, drum
 * and melody layers; the results sit in a static recipe table, built in full on the first lookup.
 * Load tries the cache, then the table, and makes a clip that knows its frame count but leaves the
 * rendering to a callback. That callback keeps a pointer into the table, so the table must not
 * change once it is built.
 */
#include "engine/audio/MusicLibrary.h"

#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

using Wave = SynthLayer::Wave;

// One note of a score: where it starts and how long it lasts, in beats, and its MIDI pitch.
struct Note {
    float beat;
    float beats;
    int pitch;
};

// Equal temperament around pitch 69 at 440 Hz: twelve steps double the frequency, so 57 gives 220
// Hz and 81 gives 880 Hz.
float Hz(int pitch) {
    return 440.0f * std::pow(2.0f, (pitch - 69) / 12.0f);
}

struct Score {
    float bpm = 90;
    // Arrange reads entry 0 of every bar unconditionally, so no bar may be empty; a bar with one
    // entry has bass but no pad.
    std::vector<std::vector<int>> chords;  // one a bar (four beats): the bass root first, then the pad's notes
    std::vector<Note> melody;
    Wave melodyWave = Wave::Sine;
    float padGain = 0.14f;
    bool beat = false;  // a kick on one and three, a hat on every off-beat
};

// Start and end frequency are equal, so Render takes its steady path; a caller that wants a glide
// changes freqEnd afterwards, as the kick does.
SynthLayer Layer(Wave wave, float start, float duration, float hz, float gain, float attack) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.duration = duration;
    l.freqStart = hz;
    l.freqEnd = hz;
    l.gain = gain;
    l.attack = attack;
    return l;
}

std::vector<SynthLayer> Arrange(const Score& score) {
    // Seconds per beat: 0.75 at 80 bpm, which makes a bar 3 s long.
    const float spb = 60.0f / score.bpm;
    std::vector<SynthLayer> layers;
    for (std::size_t bar = 0; bar < score.chords.size(); ++bar) {
        const std::vector<int>& chord = score.chords[bar];
        // Each pad runs 5 % past its bar, so at 80 bpm it lasts 3.15 s and its tail overlaps the
        // attack of the next chord.
        const float at = static_cast<float>(bar) * 4 * spb;
        // The pad holds the bar; the bass plays the root on one and three (pushed on the table).
        for (std::size_t i = 1; i < chord.size(); ++i)
            layers.push_back(Layer(Wave::Triangle, at, 4 * spb * 1.05f, Hz(chord[i]), score.padGain, 0.35f * spb));
        const float bassBeats[] = {0, 1.5f, 2, 3.5f};
        for (float b : bassBeats) {
            // Without a beat only the notes on 0 and 2 remain. Both 1.5 and 3.5 are exact in
            // binary, so comparing floats with == is reliable here.
            if (!score.beat && (b == 1.5f || b == 3.5f)) continue;
            // With a beat the notes end just before the half-beat step from 1.5 to 2; without one,
            // 1.9 beats nearly fill the gap of two.
            const float length = score.beat ? 0.45f * spb : 1.9f * spb;
            layers.push_back(Layer(Wave::Sine, at + b * spb, length, Hz(chord[0]), 0.55f, 0.01f));
            layers.push_back(Layer(Wave::Triangle, at + b * spb, length, Hz(chord[0] + 12), 0.15f, 0.01f));
        }
        if (score.beat) {
            for (int b = 0; b < 4; ++b) {
                if (b % 2 == 0) {
                    SynthLayer kick = Layer(Wave::Sine, at + b * spb, 0.14f, 130, 0.6f, 0.002f);
                    kick.freqEnd = 45;
                    layers.push_back(kick);
                }
                // The frequency of 0 is never read, because Render's noise branch uses only the
                // low-pass.
                SynthLayer hat = Layer(Wave::Noise, at + (b + 0.5f) * spb, 0.05f, 0, 0.12f, 0.002f);
                hat.lowpass = 9000;
                layers.push_back(hat);
            }
        }
    }
    for (const Note& n : score.melody) {
        // The fixed 0.08 s outweighs the 5 % cut on short notes: half a beat at 104 bpm is 0.288 s
        // but sounds for 0.354 s, running into the next note.
        const float start = n.beat * spb, length = n.beats * spb * 0.95f + 0.08f;
        SynthLayer lead = Layer(score.melodyWave, start, length, Hz(n.pitch), 0.42f, 0.012f);
        lead.vibratoHz = 5.5f;
        // A depth of 0 makes Render's vibrato factor 1, so shorter notes stay steady although
        // vibratoHz is set.
        lead.vibratoDepth = n.beats >= 2 ? 0.006f : 0.0f;
        layers.push_back(lead);
        layers.push_back(Layer(Wave::Sine, start, length, Hz(n.pitch + 12), 0.08f, 0.012f));
    }
    return layers;
}

// The menus: an unhurried tune in A minor, eight bars.
Score MainMenu() {
    Score s;
    s.bpm = 80;
    // Eight chords cover 32 beats, like the melody, whose last note starts on beat 28 and lasts 4.
    // Arrange does not compare the two; the clip ends with its last layer, here the final pad at
    // 24.15 s.
    s.chords = {{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62},
                {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}, {45, 57, 60, 64}};
    s.melody = {
        {0, 1.5f, 76},     {1.5f, 0.5f, 74}, {2, 1, 72},        {3, 1, 69},  {4, 1.5f, 72},  {5.5f, 0.5f, 74},
        {6, 1, 72},        {7, 1, 69},       {8, 1, 67},        {9, 1, 72},  {10, 1.5f, 76}, {11.5f, 0.5f, 74},
        {12, 2, 74},       {14, 1, 71},      {15, 1, 67},       {16, 1, 69}, {17, 1, 72},    {18, 1, 76},
        {19, 1, 81},       {20, 1.5f, 79},   {21.5f, 0.5f, 77}, {22, 1, 76}, {23, 1, 72},    {24, 1.5f, 74},
        {25.5f, 0.5f, 76}, {26, 1, 74},      {27, 1, 71},       {28, 4, 69},
    };
    return s;
}

// The table: a livelier tune in D minor over a light beat, twelve bars.
Score GamePlay() {
    Score s;
    s.bpm = 104;
    s.melodyWave = Wave::Triangle;
    s.padGain = 0.1f;
    s.beat = true;
    s.chords = {{38, 50, 53, 57}, {34, 50, 53, 58}, {36, 52, 55, 60}, {33, 52, 57, 61},
                {38, 50, 53, 57}, {34, 50, 53, 58}, {36, 52, 55, 60}, {33, 52, 57, 61},
                {31, 50, 55, 58}, {34, 50, 53, 58}, {33, 52, 57, 61}, {38, 50, 53, 57}};
    s.melody = {
        {0, 0.5f, 69},  {0.5f, 0.5f, 74},  {1, 1, 77},        {2, 0.5f, 76},  {2.5f, 0.5f, 74},  {3, 1, 69},
        {4, 0.5f, 70},  {4.5f, 0.5f, 74},  {5, 1, 77},        {6, 0.5f, 79},  {6.5f, 0.5f, 77},  {7, 1, 74},
        {8, 0.5f, 72},  {8.5f, 0.5f, 76},  {9, 1, 79},        {10, 0.5f, 77}, {10.5f, 0.5f, 76}, {11, 1, 72},
        {12, 1, 76},    {13, 1, 73},       {14, 1, 69},       {15, 1, 76},    {16, 0.5f, 74},    {16.5f, 0.5f, 77},
        {17, 1, 81},    {18, 0.5f, 79},    {18.5f, 0.5f, 77}, {19, 1, 74},    {20, 0.5f, 74},    {20.5f, 0.5f, 77},
        {21, 1, 82},    {22, 0.5f, 81},    {22.5f, 0.5f, 79}, {23, 1, 77},    {24, 0.5f, 76},    {24.5f, 0.5f, 79},
        {25, 1, 84},    {26, 0.5f, 82},    {26.5f, 0.5f, 81}, {27, 1, 79},    {28, 1.5f, 81},    {29.5f, 0.5f, 79},
        {30, 1, 76},    {31, 1, 73},       {32, 1, 74},       {33, 1, 79},    {34, 1, 82},       {35, 1, 81},
        {36, 1, 77},    {37, 1, 74},       {38, 1, 77},       {39, 1, 79},    {40, 1, 76},       {41, 1, 81},
        {42, 0.5f, 79}, {42.5f, 0.5f, 77}, {43, 1, 76},       {44, 4, 74},
    };
    return s;
}

const std::vector<SoundRecipe>& Recipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"music_main_menu", Arrange(MainMenu())},
        {"music_game_play", Arrange(GamePlay())},
    };
    return recipes;
}

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

const SoundRecipe* MusicLibrary::Recipe(std::string_view name) {
    for (const SoundRecipe& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> MusicLibrary::Names() {
    std::vector<std::string> names;
    for (const SoundRecipe& r : Recipes()) names.push_back(r.name);
    return names;
}

std::shared_ptr<AudioClip> MusicLibrary::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const SoundRecipe* recipe = Recipe(name);
    if (!recipe) return nullptr;
    // Render sizes its output with the same SampleCount, so the length announced here matches the
    // samples delivered later.
    const int frames = static_cast<int>(SoundSynth::SampleCount(*recipe, SoundSynth::kSampleRate));
    auto clip = std::make_shared<AudioClip>(recipe->name, SoundSynth::kSampleRate, 1, frames,
                                            [recipe] { return SoundSynth::Render(*recipe, SoundSynth::kSampleRate); });
    // Unknown names have returned before this point, so the cache never holds a null clip.
    cache.emplace(recipe->name, clip);
    return clip;
}

}  // namespace engine
