// The player of sound effects: a fixed pool of audio sources taken in turn (a play on a busy
// source cuts what it was playing), fed from a sound table. `solo` entries never sound twice at
// once: a new play of a sounding clip is dropped, or with `priority` cuts the running one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class AudioMixerGroup;
}  // namespace engine

namespace zavik {

class AudioInfoContainer;

class AudioPlayer : public engine::Behaviour {
public:
    engine::Ref<AudioInfoContainer> SoundsContainer;

    void Init(int sourcesCount, engine::AudioMixerGroup* group, float volume, bool enabled);
    void Play(std::string_view name, float volume, float playbackPosition);
    // Stops every playing source whose clip has that name (the clip's own name, not the entry's).
    void Stop(std::string_view clipName);
    void Stop();

    bool SoundsEnabled() const { return _soundsEnabled; }
    // Off stops every source first.
    void SetSoundsEnabled(bool enabled);
    float Volume() const { return 1.0f; }
    void SetVolume(float) {}
    void LevelWasLoaded() { Stop(); }

    const std::vector<engine::Ref<engine::AudioSource>>& Sources() const { return _audioSources; }
    int CurrentSource() const { return _currentSource; }

protected:
    void Awake() override;

private:
    void ApplyInitialValues();

    bool _soundsEnabled = true;
    bool _initiated = false;
    engine::AudioMixerGroup* _mixerGroup = nullptr;
    std::vector<engine::Ref<engine::AudioSource>> _audioSources;
    int _currentSource = 0;
    bool _enabledInit = true;
    float _volumeInit = 1.0f;
};

}  // namespace zavik
