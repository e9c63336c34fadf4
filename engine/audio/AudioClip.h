#pragma once
// A sound held in memory: 16-bit PCM samples (interleaved when there are two channels) at a
// sample rate, with the name callers look it up by. Clips come from our own synthesis
// (SoundLibrary) or from WAV bytes; a clip can give itself back as a WAV file, which is how the
// SDL backend hands it to the mixer. Backends may cache their converted form on the clip.
// A long clip (music) may be made on first use: its length is known at once and its samples are
// rendered the first time they are read. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
    // `frames` sample frames that `render` makes when they are first read; a render that gives
    // another count is cut or padded with silence to it.
    AudioClip(std::string name, int frequency, int channels, int frames,
              std::function<std::vector<std::int16_t>()> render);

    // Reads a RIFF/WAVE file of 16-bit PCM (mono or stereo); anything else, or a
    // truncated file: null.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Sample frames (one sample per channel each).
    int samples() const { return _frames; }
    float length() const { return _frequency > 0 ? static_cast<float>(samples()) / _frequency : 0.0f; }
    const std::vector<std::int16_t>& data() const;
    // False until the samples of a clip made on first use have been read.
    bool IsRendered() const { return !_render; }

    std::string ToWav() const;

    // A backend's converted copy of the clip (the SDL mixer's chunk), freed with the clip.
    std::shared_ptr<void> backendData;

private:
    std::string _name;
    int _frequency;
    int _channels;
    int _frames;
    mutable std::vector<std::int16_t> _data;
    mutable std::function<std::vector<std::int16_t>()> _render;
};

}  // namespace engine
