/*
 * Runs a small state machine beside at most one backend voice. Tick advances _time from the frame
 * delta, so playback proceeds and ends even when the backend gave no voice (_voice is 0). A voice
 * cannot be moved or rerouted once started, so seeking and changing group stop it and start
 * another at _time. AudioSystem ticks each source from its registration in the constructor until
 * the destructor.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::AudioSource() {
    AudioSystem::Instance().Register(this);
}

AudioSource::~AudioSource() {
    StopVoice();
    AudioSystem::Instance().Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == _volume) return;
    _volume = volume;
    RefreshGain();
}

// Affects the position from the next Tick on; a voice already running keeps the pitch it was
// started with.
void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(0.0f, pitch);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    if (group == _group) return;
    _group = group;
    if (_voice) {
        // The group's name travels with the voice; start it again in its new group.
        StopVoice();
        if (_state == State::Playing) StartVoice();
    }
}

float AudioSource::EffectiveGain() const {
    return _volume * (_group ? _group->Gain() : 1.0f);
}

void AudioSource::Play() {
    if (!_clip) return;
    StopVoice();
    // A position set by SetTime is used once: after SetTime(3), Play starts at 3 and a second Play
    // starts at 0.
    _time = _pendingStart >= 0 ? _pendingStart : 0.0f;
    _pendingStart = -1;
    _delayLeft = 0;
    _state = State::Playing;
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!_clip) return;
    if (seconds <= 0) {
        Play();
        return;
    }
    StopVoice();
    _time = _pendingStart >= 0 ? _pendingStart : 0.0f;
    _pendingStart = -1;
    _delayLeft = seconds;
    _state = State::Delayed;
}

// Also discards a position waiting from SetTime. SetClip comes through here when the clip differs,
// so SetTime has to follow it.
void AudioSource::Stop() {
    StopVoice();
    _state = State::Stopped;
    _time = 0;
    _pendingStart = -1;
    _delayLeft = 0;
}

void AudioSource::Pause() {
    if (_state != State::Playing && _state != State::Delayed) return;
    // Remembers whether a delay was still running, so that UnPause resumes the countdown instead
    // of starting the sound. Tick leaves _delayLeft and _time alone while paused.
    _pausedFrom = _state;
    _state = State::Paused;
    if (_voice) AudioSystem::Instance().Backend().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = _pausedFrom;
    if (_voice) AudioSystem::Instance().Backend().SetPaused(_voice, false);
}

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->length() : 0.0f;
    _time = std::clamp(seconds, 0.0f, length);
    _pendingStart = _time;
    if (_voice && _state != State::Stopped) {
        StopVoice();
        StartVoice();
        // The replacement voice starts out running, so a paused source has to pause it again.
        if (_state == State::Paused) AudioSystem::Instance().Backend().SetPaused(_voice, true);
    }
}

int AudioSource::timeSamples() const {
    return _clip ? static_cast<int>(std::floor(_time * _clip->frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (_clip) SetTime(static_cast<float>(samples) / _clip->frequency());
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::StartVoice() {
    if (!_clip) return;
    AudioVoiceParams params;
    params.gain = EffectiveGain();
    params.pitch = _pitch;
    params.loop = _loop;
    params.startSeconds = _time;
    params.group = _group ? _group->name() : std::string();
    _voice = AudioSystem::Instance().Backend().Start(*_clip, params);
}

void AudioSource::StopVoice() {
    if (!_voice) return;
    // Backend() opens an output when there is none, which must not happen just to stop a voice.
    if (AudioSystem::Instance().HasBackend()) AudioSystem::Instance().Backend().Stop(_voice);
    _voice = 0;
}

void AudioSource::RefreshGain() {
    if (_voice) AudioSystem::Instance().Backend().SetGain(_voice, EffectiveGain());
}

void AudioSource::Tick(float dt) {
    if (_state == State::Delayed) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return;
        // The part of the frame left after the delay counts as playing time: 0.1 s left and a 0.25
        // s frame put the position 0.15 s past the start.
        dt = -_delayLeft;
        _delayLeft = 0;
        _state = State::Playing;
        StartVoice();
    }
    if (_state != State::Playing || !_clip) return;
    const float length = _clip->length();
    _time += dt * _pitch;
    if (_time < length) return;
    if (_loop && length > 0) {
        // fmod copes with a frame longer than the clip: position 5 in a 2 s clip becomes 1.
        _time = std::fmod(_time, length);
        // An output voice that was started without looping (loop switched on while playing).
        if (_voice && !AudioSystem::Instance().Backend().IsSounding(_voice)) {
            StopVoice();
            StartVoice();
        }
        return;
    }
    // Stopping rewinds, so time() reads 0 after a clip has run out.
    Stop();
}

}  // namespace engine
