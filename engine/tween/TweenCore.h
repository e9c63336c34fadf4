#pragma once
// Internals of the tween layer, shared by Tween, Sequence and TweenManager. Game code uses the
// handles in Tween.h and the factories in Tweens.h instead.
//
// Timeline model. A tween has a delay (waited once, before its first start) and `loops` loops of
// `duration` seconds; its cursor is (loop index, position in the loop). Rendering walks the
// cursor from where it was to where it goes, loop by loop, so that a sequence sees every stretch
// of its timeline it passes over: children it passes are set (their start values are read when
// the playhead first reaches them), and callbacks it passes are queued. A stretch may begin "before
// the start" (-infinity: a fresh start or a restarted loop, so callbacks at 0 fire) or "after the
// end" (+infinity: entering a loop from its end while playing backwards).
//
// Callback rule inside a sequence: going forward, a callback at t fires when from < t <= to;
// going backward, when to <= t < from. Each crossing fires once, in either direction; Goto moves
// without firing anything.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };
// Scaled follows the engine time scale; Unscaled runs on real frame time (menus over a paused table).
enum class UpdateType { Scaled, Unscaled };
// Fast turns each Euler angle the short way (never more than 180 degrees); FastBeyond360 goes the
// literal difference, so 0 to -360 is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {

enum class CallbackKind : std::uint8_t { Start, Update, StepComplete, Complete, Rewind, Sequenced, AutoKill };
enum class RenderMode : std::uint8_t { Update, Goto };

constexpr float kBeforeStart = -std::numeric_limits<float>::infinity();
constexpr float kAfterEnd = std::numeric_limits<float>::infinity();

class TweenCore;
using TweenPtr = std::shared_ptr<TweenCore>;

struct Cursor {
    int loop = 0;
    float pos = 0;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // --- configuration ---
    float duration = 0;  // one loop
    float delay = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    float timeScale = 1;
    UpdateType updateType = UpdateType::Scaled;
    bool autoKill = true;
    bool snapping = false;
    Ease ease = kDefaultEase;
    EaseFunction customEase;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    Ref<Object> target;
    bool hasTarget = false;

    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    // --- state ---
    bool killed = false;
    bool nested = false;  // owned by a sequence, which drives it
    bool playing = true;
    bool backwards = false;
    bool started = false;  // onStart has run
    bool complete = false;
    bool delayDone = false;
    bool fresh = true;      // the next forward stretch starts before 0
    bool silenced = false;  // nested and its target is gone: no more writes
    float delayElapsed = 0;
    Cursor cursor;

    virtual bool IsCallback() const { return false; }
    virtual bool IsSequence() const { return false; }

    // Length of all loops (a nested tween counts one loop when it loops for ever).
    float FullDuration() const;
    float LoopsForTimeline() const { return loops < 0 ? 1.0f : static_cast<float>(loops); }
    float ElapsedTotal() const { return cursor.loop * duration + cursor.pos; }
    bool TargetLost() const { return hasTarget && target.Get() == nullptr; }

    // Moves the cursor from `from` to `to`, rendering every loop stretch in between.
    void Walk(Cursor from, Cursor to, RenderMode mode);
    // Cursor of a total elapsed time (0..full). Forward moves end a loop at its end, backward
    // moves at its start, so that a loop boundary is crossed exactly once.
    Cursor CursorAt(float total, bool forward) const;

    // Renders the stretch a -> b of one loop, in loop-local time (a may be +-infinity).
    virtual void RenderSpan(float a, float b, RenderMode mode) = 0;
    // Renders this tween as a child of a sequence: la and lb are the parent's stretch in this
    // child's time (delay included), unclamped.
    void RenderAsChild(float la, float lb, RenderMode mode);

    // Progress of the ease at loop position p.
    float EasedProgress(float p) const;

    void Queue(CallbackKind kind);

    // Drops every function the tween holds, once it is dead and no callback of it can be running:
    // callbacks that capture a handle of their own sequence would otherwise keep it alive for ever.
    virtual void ReleaseFunctions();
};

// Arithmetic of the values a tween can drive.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
    static float Snap(float a) { return std::round(a); }
};
template <>
struct TweenValue<Vec2> {
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
    static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
    static Vec2 Scale(Vec2 a, float s) { return a * s; }
    static Vec2 Snap(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
};
template <>
struct TweenValue<Vec3> {
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
    static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
    static Vec3 Scale(Vec3 a, float s) { return a * s; }
    static Vec3 Snap(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
};
template <>
struct TweenValue<Color> {
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    static Color Snap(Color a) { return a; }
};

// A tween of one value from its value at the start (read through the getter when the tween first
// starts) to `end`.
template <class T>
class Tweener final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter get, Setter set, T endValue, float seconds)
        : getter(std::move(get)), setter(std::move(set)), end(endValue) {
        duration = seconds < 0 ? 0 : seconds;
    }

    Getter getter;
    Setter setter;
    T start{};
    T end{};
    T change{};
    bool captured = false;
    // Adjusts the change once the start is known (rotations the short way).
    void (*adjustChange)(T& change) = nullptr;

    void RenderSpan(float a, float b, RenderMode) override {
        if (silenced) return;
        if (TargetLost()) {
            silenced = true;
            return;
        }
        if (!captured) {
            start = getter();
            change = TweenValue<T>::Sub(end, start);
            if (adjustChange) adjustChange(change);
            captured = true;
        }
        float progress;
        if (duration > 0) {
            progress = EasedProgress(b < 0 ? 0 : (b > duration ? duration : b));
        } else {
            progress = (b > 0 || (b >= 0 && b >= a)) ? 1.0f : 0.0f;
        }
        T value = TweenValue<T>::Add(start, TweenValue<T>::Scale(change, progress));
        if (snapping) value = TweenValue<T>::Snap(value);
        setter(value);
    }

    void ReleaseFunctions() override {
        TweenCore::ReleaseFunctions();
        getter = nullptr;
        setter = nullptr;
        silenced = true;
    }
};

// A callback placed on a sequence's timeline.
class SequenceCallback final : public TweenCore {
public:
    explicit SequenceCallback(std::function<void()> fn) : callback(std::move(fn)) {}
    bool IsCallback() const override { return true; }
    void RenderSpan(float, float, RenderMode) override {}
    void ReleaseFunctions() override {
        TweenCore::ReleaseFunctions();
        callback = nullptr;
    }
    std::function<void()> callback;
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    struct Child {
        float start;
        TweenPtr tween;
    };
    bool IsSequence() const override { return true; }
    void RenderSpan(float a, float b, RenderMode mode) override;
    void ReleaseFunctions() override;

    std::vector<Child> children;
    float lastInsertTime = 0;
};

}  // namespace detail
}  // namespace engine
