#pragma once
// A sound held in memory: 16-bit PCM samples (interleaved when there are two channels) at a
// sample rate, with the name callers look it up by. Clips come from our own synthesis
// (SoundLibrary) or from WAV bytes; a clip can give itself back as a WAV file, which is how the
// SDL backend hands it to the mixer. Backends may cache their converted form on the clip.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    // Reads a RIFF/WAVE file of 16-bit PCM (mono or stereo); anything else, or a
    // truncated file: null.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    const std::vector<std::int16_t>& data() const { return data_; }

    std::string ToWav() const;

    // A backend's converted copy of the clip (the SDL mixer's chunk), freed with the clip.
    std::shared_ptr<void> backendData;

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> data_;
};

}  // namespace engine
