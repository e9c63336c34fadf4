// One playing music track: an audio source with its own clock of position, playing time and life
// time, which wraps at the clip's end, ends after its loop time (once, at end of sound or not),
// and can start after a delay and fade out or in. Only the music player uses tracks; the client
// creates none itself, as it plays no music.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace zavik {

class SoundTrack : public engine::Behaviour {
public:
    using TrackAction = std::function<void(SoundTrack*)>;
    using PositionAction = std::function<void(SoundTrack*, float position)>;
    using DestroyAction = std::function<void(SoundTrack*, bool atEndOfSound, float position)>;

    // Plays `clip` as a track on a new object named "[~SOUND]" plus the clip's name (under
    // `parent` when given). loopTime 0 plays once, below 0 loops for ever, above 0 loops and ends
    // after that many seconds. A positive delay starts it that many real seconds later.
    static SoundTrack* Play(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioMixerGroup* group,
                            float volume, float pitch, float loopTime = 0, float delay = 0,
                            engine::Transform* parent = nullptr);

    std::vector<PositionAction> complete_action;
    std::vector<TrackAction> start_action;
    std::vector<TrackAction> processing;
    std::vector<DestroyAction> destroy_action;

    engine::AudioSource* AudioSrc() const { return audioSrc.Get(); }
    float volume() const;
    float pitch() const;
    float time_position() const { return _time_position; }
    float playing_time() const { return _playing_time; }
    float life_time() const { return _life_time; }
    float loop_time() const { return _loop_time; }
    float delay_time() const { return _delay_time; }
    double created_time() const { return startTime - _delay_time; }
    bool was_started() const { return _was_started; }
    float length() const { return _length; }
    bool IsDestroyed() const { return destroyed; }

    // Moves the play position (seconds) and advances the counters as a frame would.
    void MoveTo(float position);
    // Ends the track now (once).
    void End(bool atEndOfSound);
    // Fades the volume out (then ends the track 2.6 s after silence), or in towards `target`.
    void FadeOut(float fadeRate);
    void FadeIn(float target);

    void Update() override;

private:
    void Advance(float delta);
    engine::Routine FadeOutRoutine(float fadeRate);
    engine::Routine FadeInRoutine(float target);

    bool ownObject = true;
    engine::Ref<engine::AudioSource> audioSrc;
    double _last_time_position = 0;
    float _time_position = 0;
    float _playing_time = 0;
    float _life_time = 0;
    float _loop_time = 0;
    float _delay_time = 0;
    bool _was_started = false;
    float _length = 0;
    double startTime = 0;
    bool destroyed = false;
};

}  // namespace zavik
