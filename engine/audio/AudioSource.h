#pragma once
// A component that plays one clip at a time, routed to a mixer group. Its play position runs on
// the frame clock in real (unscaled) time, times the pitch, so isPlaying, time() and the end of a
// clip are exact on the virtual clock whatever the output device does. A looping source wraps;
// another stops at the clip's end. Disabling or destroying the source stops it.
//
// Play (and PlayDelayed) starts from the position set with SetTime since the last play, else
// from 0; on a source already playing it cuts the sound and starts again. PlayDelayed waits that many real seconds
// (isPlaying is true meanwhile). The SDL output does not change pitch; the position still
// follows it.

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Delayed; }
    bool isPaused() const { return state_ == State::Paused; }

    // Play position in seconds; setting it while playing moves the sound there.
    float time() const { return time_; }
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // The gain the output gets: volume times the group's gain.
    float EffectiveGain() const;

    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Delayed, Playing, Paused };

    void Tick(float unscaledDelta);
    void StartVoice();
    void StopVoice();
    void RefreshGain();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    AudioMixerGroup* group_ = nullptr;
    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    float time_ = 0;
    float pendingStart_ = -1;  // set by SetTime, taken by the next play
    float delayLeft_ = 0;
    int voice_ = 0;
};

}  // namespace engine
