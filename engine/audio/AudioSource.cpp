#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::AudioSource() { AudioSystem::Instance().Register(this); }

AudioSource::~AudioSource() {
    StopVoice();
    AudioSystem::Instance().Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == volume_) return;
    volume_ = volume;
    RefreshGain();
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::max(0.0f, pitch); }

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    if (group == group_) return;
    group_ = group;
    if (voice_) {
        // The group's name travels with the voice; start it again in its new group.
        StopVoice();
        if (state_ == State::Playing) StartVoice();
    }
}

float AudioSource::EffectiveGain() const { return volume_ * (group_ ? group_->Gain() : 1.0f); }

void AudioSource::Play() {
    if (!clip_) return;
    StopVoice();
    time_ = pendingStart_ >= 0 ? pendingStart_ : 0.0f;
    pendingStart_ = -1;
    delayLeft_ = 0;
    state_ = State::Playing;
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip_) return;
    if (seconds <= 0) {
        Play();
        return;
    }
    StopVoice();
    time_ = pendingStart_ >= 0 ? pendingStart_ : 0.0f;
    pendingStart_ = -1;
    delayLeft_ = seconds;
    state_ = State::Delayed;
}

void AudioSource::Stop() {
    StopVoice();
    state_ = State::Stopped;
    time_ = 0;
    pendingStart_ = -1;
    delayLeft_ = 0;
}

void AudioSource::Pause() {
    if (state_ != State::Playing && state_ != State::Delayed) return;
    pausedFrom_ = state_;
    state_ = State::Paused;
    if (voice_) AudioSystem::Instance().Backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = pausedFrom_;
    if (voice_) AudioSystem::Instance().Backend().SetPaused(voice_, false);
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
    pendingStart_ = time_;
    if (voice_ && state_ != State::Stopped) {
        StopVoice();
        StartVoice();
        if (state_ == State::Paused) AudioSystem::Instance().Backend().SetPaused(voice_, true);
    }
}

int AudioSource::timeSamples() const {
    return clip_ ? static_cast<int>(std::floor(time_ * clip_->frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (clip_) SetTime(static_cast<float>(samples) / clip_->frequency());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::StartVoice() {
    if (!clip_) return;
    AudioVoiceParams params;
    params.gain = EffectiveGain();
    params.pitch = pitch_;
    params.loop = loop_;
    params.startSeconds = time_;
    params.group = group_ ? group_->name() : std::string();
    voice_ = AudioSystem::Instance().Backend().Start(*clip_, params);
}

void AudioSource::StopVoice() {
    if (!voice_) return;
    if (AudioSystem::Instance().HasBackend()) AudioSystem::Instance().Backend().Stop(voice_);
    voice_ = 0;
}

void AudioSource::RefreshGain() {
    if (voice_) AudioSystem::Instance().Backend().SetGain(voice_, EffectiveGain());
}

void AudioSource::Tick(float dt) {
    if (state_ == State::Delayed) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        dt = -delayLeft_;
        delayLeft_ = 0;
        state_ = State::Playing;
        StartVoice();
    }
    if (state_ != State::Playing || !clip_) return;
    const float length = clip_->length();
    time_ += dt * pitch_;
    if (time_ < length) return;
    if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
        // An output voice that was started without looping (loop switched on while playing).
        if (voice_ && !AudioSystem::Instance().Backend().IsSounding(voice_)) {
            StopVoice();
            StartVoice();
        }
        return;
    }
    Stop();
}

}  // namespace engine
