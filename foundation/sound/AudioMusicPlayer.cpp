/*
 * Keeps one current music track going and maps a 0 to 1 volume onto mixer decibels. Init stores
 * the start values and a delayed call applies them. AdoptTrack hooks a track's end and its last
 * seconds; a natural end leads to TrackEnded, which plays the next clip and adopts it in turn, so
 * the chain goes on until Stop or the switch breaks it.
 */
#include "foundation/sound/AudioMusicPlayer.h"

#include <cmath>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "foundation/sound/AudioInfoContainer.h"
#include "foundation/sound/SoundTrack.h"

namespace zavik {

void AudioMusicPlayer::Awake() {
    RegisterInvoke("SetVolume", [this] { ApplyInitialValues(); });
}

void AudioMusicPlayer::Init(engine::AudioMixerGroup* group, float volume, bool enabled) {
    _mixerGroup = group;
    _volumeInit = volume;
    _enabledInit = enabled;
    _initiated = true;
    Invoke("SetVolume", 0.25f);
}

void AudioMusicPlayer::ApplyInitialValues() {
    SetMusicEnabled(_enabledInit);
    SetVolume(_volumeInit);
}

float AudioMusicPlayer::Volume() const {
    float decibels = 0;
    engine::AudioMixer* mixer = _mixerGroup ? _mixerGroup->audioMixer() : &engine::AudioMixer::Main();
    // Without the exposed parameter the volume counts as full.
    if (!mixer->GetFloat(kVolumeParameter, decibels)) return 1.0f;
    return std::pow((decibels + 80.0f) / 80.0f, 3.0f);
}

void AudioMusicPlayer::SetVolume(float value) {
    engine::AudioMixer* mixer = _mixerGroup ? _mixerGroup->audioMixer() : &engine::AudioMixer::Main();
    // The cube root is undone by Volume(): 0.5 gives 80 * 0.794 - 80 = -16.5 dB, 0 gives -80 dB
    // and 1 gives 0 dB.
    mixer->SetFloat(kVolumeParameter, 80.0f * std::cbrt(value) - 80.0f);
}

void AudioMusicPlayer::SetMusicEnabled(bool enabled) {
    if (!enabled) Stop();
    _musicEnabled = enabled;
}

void AudioMusicPlayer::Stop() {
    if (!_initiated || !MusicContainer) return;
    if (SoundTrack* track = _currentTrack.Get()) {
        // Cleared before End, whose callbacks run at once: the handler from AdoptTrack then no
        // longer matches the track and starts no replay.
        _currentTrack.Reset();
        track->End(false);
    }
}

void AudioMusicPlayer::AdoptTrack(SoundTrack* track) {
    _currentTrack = track;
    if (track == nullptr) return;
    engine::Ref<AudioMusicPlayer> self(this);
    engine::Ref<SoundTrack> adopted(track);
    track->destroy_action.push_back([self, adopted](SoundTrack* ended, bool atEndOfSound, float) {
        AudioMusicPlayer* player = self.Get();
        if (player != nullptr && player->_currentTrack.Get() == ended) player->TrackEnded(atEndOfSound);
    });
    // Fade out over the last seconds of the clip; the handler removes itself once it fired.
    auto fading = std::make_shared<bool>(false);
    // The flag is shared because SoundTrack runs a copy of this list each frame; state held by
    // value would be lost with the copy.
    track->processing.push_back([fading, rate = fadeRate](SoundTrack* t) {
        if (!*fading && t->length() - t->time_position() < 2.5f) {
            *fading = true;
            t->FadeOut(rate);
        }
    });
}

void AudioMusicPlayer::TrackEnded(bool atEndOfSound) {
    _currentTrack.Reset();
    AudioInfoContainer* table = MusicContainer.Get();
    if (!atEndOfSound || !_musicEnabled || table == nullptr) return;
    AudioClipInfo entry = table->GetAudioClipInfo(_isMenu ? _menuClip : _gamePlayClip);
    if (entry.clips.empty()) return;
    SoundTrack* next = SoundTrack::Play(entry.clips.front(), _mixerGroup, entry.volume, 1.0f, 0, 0);
    if (next == nullptr) return;
    engine::Object::DontDestroyOnLoad(next->gameObject());
    AdoptTrack(next);
}

}  // namespace zavik
