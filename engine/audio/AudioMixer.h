#pragma once
// The audio mixer: named output groups that audio sources are routed to, and exposed parameters
// in decibels that scale a group. The client's mixer has two groups, "Sounds" (effects) and
// "Music", and one exposed parameter, "Music Volume", on the music group: 0 dB is full volume,
// -80 dB (or less) silence. A group's gain is its own volume times its parameters' gains; every
// playing source follows a change at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name) : _mixer(mixer), _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    AudioMixer* audioMixer() const { return _mixer; }
    // Linear volume of the group (1 by default).
    float volume() const { return _volume; }
    void SetVolume(float volume);
    // The gain applied to every source routed here.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixer* _mixer;
    std::string _name;
    float _volume = 1;
};

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;

    // The client's mixer: groups "Sounds" and "Music", parameter "Music Volume" on "Music".
    static AudioMixer& Main();

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup* AddGroup(std::string name);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return _groups; }

    // Exposes a parameter (decibels, starting at 0) that scales `group`.
    void ExposeParameter(std::string name, AudioMixerGroup* group);
    // False when no parameter has that name.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;

    // Counts volume and parameter changes; each change also refreshes every playing source.
    std::uint64_t Revision() const { return _revision; }

    static float DecibelsToGain(float decibels);

private:
    friend class AudioMixerGroup;
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        float decibels;
    };

    float ParameterGain(const AudioMixerGroup* group) const;
    void Changed();

    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Parameter> _parameters;
    std::uint64_t _revision = 0;
};

}  // namespace engine
