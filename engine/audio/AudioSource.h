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

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    AudioMixerGroup* outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return _state == State::Playing || _state == State::Delayed; }
    bool isPaused() const { return _state == State::Paused; }

    // Play position in seconds; setting it while playing moves the sound there.
    float time() const { return _time; }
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

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    AudioMixerGroup* _group = nullptr;
    State _state = State::Stopped;
    State _pausedFrom = State::Stopped;
    float _time = 0;
    float _pendingStart = -1;  // set by SetTime, taken by the next play
    float _delayLeft = 0;
    int _voice = 0;
};

}  // namespace engine
