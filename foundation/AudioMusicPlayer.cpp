/*
 * Applies the music volume and switch to an audio mixer and stops the current track. Init only
 * stores the starting values; they take effect 0.25 seconds later, through the call that Awake
 * registers under the name "SetVolume".
 */
#include "foundation/AudioMusicPlayer.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"

namespace zavik {

void AudioMusicPlayer::Awake()
{
    RegisterInvoke("SetVolume", [this] { ApplyInitialValues(); });
}

void AudioMusicPlayer::Init(engine::AudioMixerGroup* group, float volume, bool enabled)
{
    _mixerGroup = group;
    _volumeInit = volume;
    _enabledInit = enabled;
    _initiated = true;
    Invoke("SetVolume", 0.25f);
}

void AudioMusicPlayer::ApplyInitialValues()
{
    SetMusicEnabled(_enabledInit);
    SetVolume(_volumeInit);
}

float AudioMusicPlayer::Volume() const
{
    float decibels = 0;
    engine::AudioMixer* mixer = _mixerGroup ? _mixerGroup->audioMixer() : &engine::AudioMixer::Main();
    // A mixer that does not give the parameter counts as full volume.
    if (!mixer->GetFloat(kVolumeParameter, decibels))
        return 1.0f;
    // Inverse of the curve in SetVolume: -80 dB gives 0 and 0 dB gives 1.
    return std::pow((decibels + 80.0f) / 80.0f, 3.0f);
}

void AudioMusicPlayer::SetVolume(float value)
{
    engine::AudioMixer* mixer = _mixerGroup ? _mixerGroup->audioMixer() : &engine::AudioMixer::Main();
    // The cube root spreads 0 to 1 over -80 to 0 dB: 0.5 gives 80 * 0.794 - 80, about -16.5 dB.
    mixer->SetFloat(kVolumeParameter, 80.0f * std::cbrt(value) - 80.0f);
}

void AudioMusicPlayer::SetMusicEnabled(bool enabled)
{
    if (!enabled)
        Stop();
    _musicEnabled = enabled;
}

void AudioMusicPlayer::Stop()
{
    if (!_initiated || !MusicContainer)
        return;
    if (engine::GameObject* track = _currentTrack.Get()) {
        engine::Object::Destroy(track);
        _currentTrack.Reset();
    }
}

} // namespace zavik
