/*
 * Runs one clip on its own audio source and decides when it is over. Play builds the object;
 * Update then measures real time each frame, starts a delayed source when due and hands the
 * elapsed clip time to Advance, which moves the counters, fires the callbacks and calls End. End
 * is the single way out for natural ends, loop limits, fades and outside stops, and acts once.
 */
#include "foundation/sound/SoundTrack.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace zavik {

namespace {
double RealNow() {
    // Unscaled time, so a game slowed down or frozen through its time scale doesn't hold the
    // track's clock.
    return engine::Engine::Instance().clock().unscaledTimeAsDouble();
}
}  // namespace

SoundTrack* SoundTrack::Play(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioMixerGroup* group,
                             float volume, float pitch, float loopTime, float delay, engine::Transform* parent) {
    if (!clip) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("[~SOUND]" + clip->name(), parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(group);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    auto* track = object->AddComponent<SoundTrack>();
    track->audioSrc = source;
    track->_length = clip->length();
    track->_delay_time = delay;
    track->startTime = RealNow();
    track->_last_time_position = track->startTime;
    if (loopTime == 0) {
        track->_loop_time = track->_length;
    } else if (loopTime < 0) {
        source->SetLoop(true);
        // Infinity is never reached by the playing time, so such a track ends only through End or
        // a fade.
        track->_loop_time = std::numeric_limits<float>::infinity();
    } else {
        source->SetLoop(true);
        track->_loop_time = loopTime;
    }
    if (delay <= 0) {
        source->Play();
        track->_was_started = true;
    }
    return track;
}

float SoundTrack::volume() const {
    engine::AudioSource* source = audioSrc.Get();
    return source ? source->volume() : 0.0f;
}

float SoundTrack::pitch() const {
    engine::AudioSource* source = audioSrc.Get();
    // With no source left, a pitch of 1 keeps the elapsed time in Update unscaled.
    return source ? source->pitch() : 1.0f;
}

void SoundTrack::Update() {
    if (destroyed) return;
    const double now = RealNow();
    // Clip time runs with the pitch: 0.02 s at pitch 2 moves the position by 0.04 s.
    const float delta = static_cast<float>(now - _last_time_position) * pitch();
    // Updated during the delay too, so the waiting time is not counted as playing time later.
    _last_time_position = now;
    engine::AudioSource* source = audioSrc.Get();
    if (!_was_started) {
        if (now + 1e-9 < startTime + _delay_time || source == nullptr) return;
        source->Play();
        _was_started = true;
        // The list is copied, here and for the other callbacks, so an action may add or remove
        // entries while it runs.
        for (const TrackAction& action : std::vector<TrackAction>(start_action)) action(this);
        return;
    }
    Advance(delta);
}

void SoundTrack::Advance(float delta) {
    engine::AudioSource* source = audioSrc.Get();
    if (_was_started && source != nullptr && source->isPlaying()) {
        _time_position += delta;
        _playing_time += delta;
        if (_length > 0 && _time_position >= _length) {
            // Keeps the overshoot at the wrap: with a 10 s clip, 10.01 becomes 0.01. _playing_time
            // is not wrapped and goes on towards the loop time.
            _time_position = std::fmod(_time_position, _length);
            for (const PositionAction& action : std::vector<PositionAction>(complete_action))
                action(this, _time_position);
        }
    } else if (_was_started && source != nullptr && !source->loop() &&
               !engine::Engine::Instance().IsApplicationPaused()) {
        // A source that doesn't loop and has gone quiet has played to its end; a paused
        // application also silences it, which is why that case is excluded.
        End(true);
        return;
    }
    _life_time += delta;
    if (_playing_time >= _loop_time - 1e-4f) {
        End(true);
        return;
    }
    for (const TrackAction& action : std::vector<TrackAction>(processing)) action(this);
}

void SoundTrack::MoveTo(float position) {
    engine::AudioSource* source = audioSrc.Get();
    if (source == nullptr) return;
    source->SetTimeSamples(
        static_cast<int>(static_cast<float>(source->clip() ? source->clip()->frequency() : 0) * position));
    // Moving back gives a negative step, so a jump from 5 s to 2 s also takes 3 s off the playing
    // time.
    const float delta = position - _time_position;
    Advance(delta);
}

void SoundTrack::End(bool atEndOfSound) {
    if (destroyed) return;
    // Set before the callbacks, so that an End called from one of them returns at once.
    destroyed = true;
    const float position = _length > 0 ? std::fmod(_time_position, _length) : 0.0f;
    for (const DestroyAction& action : std::vector<DestroyAction>(destroy_action)) action(this, atEndOfSound, position);
    if (ownObject) {
        engine::Object::Destroy(gameObject());
    } else {
        if (engine::AudioSource* source = audioSrc.Get()) engine::Object::Destroy(source);
        engine::Object::Destroy(this);
    }
}

void SoundTrack::FadeOut(float fadeRate) {
    StartCoroutine(FadeOutRoutine(fadeRate));
}

void SoundTrack::FadeIn(float target) {
    StartCoroutine(FadeInRoutine(target));
}

engine::Routine SoundTrack::FadeOutRoutine(float fadeRate) {
    // Each frame removes a share of what is left, which never quite reaches zero, hence the stop
    // at 0.1. At rate 1 a full volume gets there in about 2.3 s. The rate must be positive, or the
    // volume never falls.
    while (audioSrc && audioSrc->volume() > 0.1f) {
        const float step = std::clamp(fadeRate * engine::Engine::Instance().clock().unscaledDeltaTime(), 0.0f, 1.0f);
        audioSrc->SetVolume(audioSrc->volume() - audioSrc->volume() * step);
        co_await engine::NextFrame{};
    }
    if (audioSrc) audioSrc->SetVolume(0);
    co_await engine::WaitForSecondsRealtime{2.6f};
    End(false);
}

engine::Routine SoundTrack::FadeInRoutine(float target) {
    while (audioSrc && std::fabs(audioSrc->volume() - target) > 0.05f) {
        // The volume follows the playing time, one unit per second: a target of 0.8 takes about
        // 0.8 s from the start, and a track already playing longer jumps straight to it.
        audioSrc->SetVolume(std::min(_playing_time, target));
        co_await engine::NextFrame{};
    }
    if (audioSrc) audioSrc->SetVolume(target);
}

}  // namespace zavik
