/*
 * Computes group gains and spreads changes to them. SetVolume and SetFloat store a value only when
 * it differs, then call Changed, which raises the revision and has AudioSystem refresh its
 * sources; those read Gain() again, so the new value must be stored first.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioMixerGroup::SetVolume(float volume) {
    // Negative volumes become 0, but there is no upper limit, so a group can amplify.
    volume = volume < 0 ? 0 : volume;
    if (volume == _volume) return;
    _volume = volume;
    _mixer->Changed();
}

float AudioMixerGroup::Gain() const {
    return _volume * _mixer->ParameterGain(this);
}

// The mixer is never destroyed, so the group pointers that sources hold stay valid through exit.
AudioMixer& AudioMixer::Main() {
    static AudioMixer* mixer = [] {
        auto* m = new AudioMixer();
        m->AddGroup("Sounds");
        AudioMixerGroup* music = m->AddGroup("Music");
        m->ExposeParameter("Music Volume", music);
        return m;
    }();
    return *mixer;
}

// Adding an existing name returns that group. Groups are held by unique_ptr, so their addresses
// survive growth of the vector.
AudioMixerGroup* AudioMixer::AddGroup(std::string name) {
    if (AudioMixerGroup* existing = FindGroup(name)) return existing;
    _groups.push_back(std::make_unique<AudioMixerGroup>(this, std::move(name)));
    return _groups.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups) {
        if (g->name() == name) return g.get();
    }
    return nullptr;
}

// Exposing a name again moves the parameter to the new group and keeps its decibels.
void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group) {
    for (auto& p : _parameters) {
        if (p.name == name) {
            p.group = group;
            return;
        }
    }
    _parameters.push_back({std::move(name), group, 0.0f});
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    for (auto& p : _parameters) {
        if (p.name == name) {
            if (p.decibels != decibels) {
                p.decibels = decibels;
                Changed();
            }
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    for (const auto& p : _parameters) {
        if (p.name == name) {
            decibels = p.decibels;
            return true;
        }
    }
    return false;
}

// 0 dB gives 1 and -20 dB gives 0.1. At -80 dB the formula would still leave 0.0001, so the
// cut-off returns a true zero.
float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::ParameterGain(const AudioMixerGroup* group) const {
    // Parameters on one group multiply: two at -20 dB give 0.01, and a group without any keeps 1.
    float gain = 1.0f;
    for (const auto& p : _parameters) {
        if (p.group == group) gain *= DecibelsToGain(p.decibels);
    }
    return gain;
}

void AudioMixer::Changed() {
    ++_revision;
    AudioSystem::Instance().MixerChanged();
}

}  // namespace engine
