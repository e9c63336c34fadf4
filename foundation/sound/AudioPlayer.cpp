/*
 * Plays sound effects on a ring of audio sources made once in Init. Play looks the name up in the
 * table, picks one of the entry's clips at random, settles solo conflicts and then uses the source
 * at _currentSource. The container must be set for Play and both Stop methods to act, and Init
 * must have run.
 */
#include "foundation/sound/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/time/Random.h"
#include "foundation/sound/AudioInfoContainer.h"

namespace zavik {

void AudioPlayer::Awake() {
    RegisterInvoke("SetVolume", [this] { ApplyInitialValues(); });
}

void AudioPlayer::Init(int sourcesCount, engine::AudioMixerGroup* group, float volume, bool enabled) {
    _mixerGroup = group;
    for (int i = 0; i < sourcesCount; ++i) {
        engine::GameObject* child = engine::GameObject::Create("Audio Source", transform());
        auto* source = child->AddComponent<engine::AudioSource>();
        source->SetOutputAudioMixerGroup(group);
        _audioSources.emplace_back(source);
    }
    _initiated = true;
    _enabledInit = enabled;
    _volumeInit = volume;
    // Runs the action that Awake registered under this name, so Awake has to come first.
    Invoke("SetVolume", 0.25f);
}

void AudioPlayer::ApplyInitialValues() {
    SetSoundsEnabled(_enabledInit);
    SetVolume(_volumeInit);
}

void AudioPlayer::SetSoundsEnabled(bool enabled) {
    if (!enabled) Stop();
    _soundsEnabled = enabled;
}

void AudioPlayer::Play(std::string_view name, float volume, float playbackPosition) {
    AudioInfoContainer* table = SoundsContainer.Get();
    // The check for an empty pool also guards the index and the modulo below against a size of
    // zero.
    if (!_initiated || table == nullptr || !_soundsEnabled || _audioSources.empty()) return;
    AudioClipInfo entry = table->GetAudioClipInfo(name);
    if (entry.clips.empty()) return;
    const auto& clip =
        entry.clips[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(entry.clips.size())))];
    if (!clip) return;

    // The test goes by the name of the clip just picked, so another clip of the same entry may
    // still overlap. With priority, every source sounding this clip is stopped before the new
    // play.
    if (entry.solo) {
        for (const engine::Ref<engine::AudioSource>& ref : _audioSources) {
            engine::AudioSource* source = ref.Get();
            if (source == nullptr || !source->isPlaying() || !source->clip() || source->clip()->name() != clip->name())
                continue;
            if (!entry.priority) return;
            source->Stop();
        }
    }

    if (engine::AudioSource* source = _audioSources[static_cast<std::size_t>(_currentSource)].Get()) {
        // A negative volume means full, while 0 is silent: -1 with an entry volume of 0.5 gives 1
        // * 0.5 * 0.9 = 0.45.
        source->SetVolume((volume < 0 ? 1.0f : volume) * entry.volume * 0.9f);
        source->SetClip(clip);
        source->SetLoop(entry.loop);
        source->SetTime(playbackPosition);
        source->Play();
    }
    // Moves on even if the slot's source is gone, so a dead slot can't hold up the ring; with ten
    // sources 9 is followed by 0.
    _currentSource = (_currentSource + 1) % static_cast<int>(_audioSources.size());
}

void AudioPlayer::Stop(std::string_view clipName) {
    if (!_initiated || !SoundsContainer) return;
    for (const engine::Ref<engine::AudioSource>& ref : _audioSources) {
        engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->isPlaying() && source->clip() && source->clip()->name() == clipName) {
            source->Stop();
            source->SetLoop(false);
        }
    }
}

void AudioPlayer::Stop() {
    if (!_initiated || !SoundsContainer) return;
    for (const engine::Ref<engine::AudioSource>& ref : _audioSources) {
        engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->isPlaying()) {
            source->Stop();
            source->SetLoop(false);
        }
    }
}

}  // namespace zavik
