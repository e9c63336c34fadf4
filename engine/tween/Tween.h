#pragma once
// Tween and Sequence: copyable handles to one running animation. The tween layer owns the
// animation; a handle stays valid after the animation is killed and then reads inactive, and
// every control call on a dead handle does nothing. Factories for the usual properties are in
// Tweens.h.
//
// A new tween plays at once, with the default ease (OutQuad), one loop, auto-kill on and the
// engine's scaled time. It reads its start value when it first starts (after its delay), so a
// step appended to a sequence starts from wherever the previous step left the property.
//
// Per frame (TweenManager::Update): tweens made or killed since the last frame are taken in or
// dropped, every playing tween is evaluated, then the callbacks of that evaluation run in order
// (a callback may start or kill tweens; a tween made in a callback starts next frame). Callbacks
// of a tween killed meanwhile are skipped. Kill runs OnKill at once; a tween whose target is
// destroyed dies quietly, without callbacks.
//
// Nested tweens (appended to a sequence) are driven by their sequence; control calls on them
// are ignored. A nested tween that loops for ever counts one loop. Sequences are not eased.

#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(detail::TweenPtr core) : _core(std::move(core)) {}

    // --- settings (chainable) ---
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    Tween& SetEase(EaseFunction ease);
    Tween& SetEase(const CubicBezier& curve) { return SetEase(curve.AsEase()); }
    Tween& SetEase(const AnimationCurve& curve) { return SetEase(curve.AsEase()); }
    Tween& SetDelay(float seconds);
    // loops: 1 plays once, -1 for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetAutoKill(bool autoKill);
    // Playback speed: 2 plays twice as fast (the delay too).
    Tween& SetTimeScale(float scale);
    Tween& SetUpdate(UpdateType type);
    // Rounds driven values to whole numbers.
    Tween& SetSnapping(bool snapping);
    // Ties the tween's life to an object: once it is destroyed the tween dies quietly.
    Tween& SetTarget(Object* target);

    Tween& OnStart(Callback cb);
    Tween& OnPlay(Callback cb);
    Tween& OnPause(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnComplete(Callback cb);
    Tween& OnKill(Callback cb);
    Tween& OnRewind(Callback cb);

    // --- control ---
    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    // Back to the start (start values applied, no callbacks) and play forward.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to `time` (seconds of the whole timeline, loops included) without firing callbacks.
    void Goto(float time, bool andPlay = false);
    // Runs to the end in the current direction (to the start when playing backwards), firing the
    // callbacks on the way; an endless tween ends its current loop.
    void Complete();
    void Kill(bool complete = false);

    // --- state ---
    bool IsActive() const { return _core && !_core->killed; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const { return _core && _core->complete; }
    bool IsBackwards() const { return _core && _core->backwards; }
    bool IsNested() const { return _core && _core->nested; }
    // -1 when the tween loops for ever and includeLoops is set.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const { return _core ? _core->delay : 0; }
    int Loops() const { return _core ? _core->loops : 0; }
    int CompletedLoops() const;
    float TimeScale() const { return _core ? _core->timeScale : 1; }

    bool operator==(const Tween& other) const { return _core == other._core; }

    const detail::TweenPtr& core() const { return _core; }

protected:
    bool Controllable() const { return _core && !_core->killed && !_core->nested; }

    detail::TweenPtr _core;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    // An empty, playing sequence (same as Tweens::Sequence()).
    static Sequence Create();

    // Places a tween at the current end of the sequence.
    Sequence& Append(Tween tween);
    // Places a tween at the start time of the last appended, joined or inserted one.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    // Places a tween at 0 and moves everything else later by its length.
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    // A callback at `atTime`; the sequence becomes at least that long.
    Sequence& InsertCallback(float atTime, Callback cb);

    // Chainable forms of the settings.
    Sequence& SetDelay(float s) {
        Tween::SetDelay(s);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetAutoKill(bool v) {
        Tween::SetAutoKill(v);
        return *this;
    }
    Sequence& SetTimeScale(float s) {
        Tween::SetTimeScale(s);
        return *this;
    }
    Sequence& SetUpdate(UpdateType t) {
        Tween::SetUpdate(t);
        return *this;
    }
    Sequence& SetTarget(Object* o) {
        Tween::SetTarget(o);
        return *this;
    }
    Sequence& OnStart(Callback cb) {
        Tween::OnStart(std::move(cb));
        return *this;
    }
    Sequence& OnUpdate(Callback cb) {
        Tween::OnUpdate(std::move(cb));
        return *this;
    }
    Sequence& OnStepComplete(Callback cb) {
        Tween::OnStepComplete(std::move(cb));
        return *this;
    }
    Sequence& OnComplete(Callback cb) {
        Tween::OnComplete(std::move(cb));
        return *this;
    }
    Sequence& OnKill(Callback cb) {
        Tween::OnKill(std::move(cb));
        return *this;
    }
    Sequence& OnRewind(Callback cb) {
        Tween::OnRewind(std::move(cb));
        return *this;
    }

private:
    detail::SequenceCore* seq() const;
    bool Adopt(Tween& tween);
    void Place(float atTime, const detail::TweenPtr& child);
};

}  // namespace engine
