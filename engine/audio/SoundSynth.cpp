/*
 * Renders a recipe by adding its layers into a float buffer, each shaped by its envelope, then
 * scaling the sum to 16-bit samples. SampleCount fixes the buffer length first, from the layer
 * that ends last. Mixing in float lets layers add up beyond full scale without clipping, since the
 * peak is measured only after all of them are in.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

std::uint32_t Seed(const std::string& name, std::size_t layer) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    h ^= static_cast<std::uint32_t>(layer) * 0x9e3779b9u;
    // Zero is replaced because the shift-and-xor generator in Render would stay at zero forever.
    return h ? h : 1u;
}

float Envelope(float t, const SynthLayer& l) {
    if (t < 0 || t >= l.duration) return 0;
    if (l.attack > 0 && t < l.attack) return t / l.attack;
    const float rest = l.duration - l.attack;
    if (rest <= 0) return 1;
    const float x = 1.0f - (t - l.attack) / rest;
    // Squared fall from 1 to 0: halfway through the release the level is 0.25.
    return x * x;
}

}  // namespace

std::size_t SoundSynth::SampleCount(const SoundRecipe& recipe, int rate) {
    float total = 0;
    // An empty recipe gives 0 samples.
    for (const SynthLayer& l : recipe.layers) total = std::max(total, l.start + l.duration);
    return static_cast<std::size_t>(std::ceil(total * rate));
}

std::vector<std::int16_t> SoundSynth::Render(const SoundRecipe& recipe, int rate) {
    const std::size_t count = SampleCount(recipe, rate);
    std::vector<float> mix(count, 0.0f);

    for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
        const SynthLayer& l = recipe.layers[li];
        const std::size_t first = static_cast<std::size_t>(l.start * rate);
        const std::size_t n = static_cast<std::size_t>(l.duration * rate);
        std::uint32_t noise = Seed(recipe.name, li);
        // Coefficient of a one-pole low-pass: 3000 Hz at rate 22050 gives about 0.57, while 1
        // passes the noise unchanged.
        const float lp = l.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * l.lowpass / rate) : 1.0f;
        float filtered = 0;
        float phase = 0;
        for (std::size_t i = 0; i < n && first + i < count; ++i) {
            const float t = static_cast<float>(i) / rate;
            float v;
            if (l.wave == SynthLayer::Wave::Noise) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                filtered += lp * (white - filtered);
                v = filtered;
            } else {
                const float k = l.duration > 0 ? t / l.duration : 0;
                // A steady tone needs no glide (the long layers of music are steady).
                float f = l.freqEnd == l.freqStart ? l.freqStart : l.freqStart * std::pow(l.freqEnd / l.freqStart, k);
                if (l.vibratoHz > 0) f *= 1.0f + l.vibratoDepth * std::sin(kTwoPi * l.vibratoHz * t);
                // Phase counts cycles and is accumulated, so a changing pitch causes no jump in
                // the wave; dropping the whole part keeps float precision over long layers.
                phase += f / rate;
                phase -= std::floor(phase);
                switch (l.wave) {
                    case SynthLayer::Wave::Square: v = phase < 0.5f ? 0.6f : -0.6f; break;
                    case SynthLayer::Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
                    default: v = std::sin(kTwoPi * phase); break;
                }
            }
            mix[first + i] += v * l.gain * Envelope(t, l);
        }
    }

    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    std::vector<std::int16_t> out(count, 0);
    // Silence returns here, before the division by peak.
    if (peak <= 0) return out;
    // The loudest sample lands at about 26214, within the 16-bit range.
    const float scale = 0.8f * 32767.0f / peak;
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
    return out;
}

}  // namespace engine
