/*
 * Holds the running tweens and drives them from the engine's update event. New tweens wait in
 * _pending and join _active at the next Update, which drops dead and nested ones, advances the
 * rest through UpdateOne and Advance, and then calls Dispatch. Rendering only fills _queue, so the
 * queued callbacks run after every tween has moved. A kill sets flags at once, while the functions
 * are normally released by a later Update.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

using detail::CallbackKind;
using detail::Cursor;
using detail::RenderMode;
using detail::TweenCore;
using detail::TweenPtr;

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

void TweenManager::AttachToEngine() {
    if (_hook.Connected()) return;
    _hook = Engine::Instance().onUpdate.Subscribe([this](float) {
        const Clock& clock = Engine::Instance().clock();
        Update(clock.deltaTime(), clock.unscaledDeltaTime());
    });
}

void TweenManager::Add(const TweenPtr& tween) {
    AttachToEngine();
    // Not added to _active directly, because Update may be looping over that vector and growing it
    // would invalidate the references in use.
    _pending.push_back(tween);
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& t : _active) n += (!t->killed && !t->nested) ? 1 : 0;
    for (const auto& t : _pending) n += (!t->killed && !t->nested) ? 1 : 0;
    return n;
}

void TweenManager::QueueCallback(TweenCore* source, CallbackKind kind) {
    TweenPtr src = source->shared_from_this();
    // The root is the tween being advanced, so a child's callback is tied to its outermost
    // sequence and is skipped once that is killed. The shared pointers keep both alive until
    // Dispatch.
    TweenPtr root = _currentRoot ? _currentRoot : src;
    _queue.push_back(Queued{std::move(root), std::move(src), kind});
}

void TweenManager::FlushIfIdle() {
    // During an update or a dispatch nothing needs doing: Update ends with Dispatch, and a running
    // Dispatch also reaches entries added while it loops.
    if (!_inUpdate && !_dispatching) Dispatch();
}

namespace {

// Sets flags only, down through nested sequences. The functions stay, since one of them may be the
// caller.
void MarkKilled(TweenCore& t) {
    t.killed = true;
    t.playing = false;
    if (t.IsSequence()) {
        for (auto& c : static_cast<detail::SequenceCore&>(t).children) MarkKilled(*c.tween);
    }
}

}  // namespace

// The sign of delta gives the direction. Moves the tween's own cursor, walks the stretch and
// settles the end state; the previous root is put back at the end so that a nested call doesn't
// disturb the outer one.
void TweenManager::Advance(TweenCore& t, float delta, RenderMode mode) {
    TweenPtr previousRoot = std::move(_currentRoot);
    _currentRoot = t.shared_from_this();
    const bool forward = delta >= 0;
    bool reachedEnd = false;
    bool reachedStart = false;
    if (t.duration <= 0) {
        if (forward) {
            // A zero-length tween has no loops to walk, so it renders a single stretch ending at
            // 0. The infinite edge lets callbacks placed at 0 fire on a fresh start.
            t.RenderSpan(t.fresh ? detail::kBeforeStart : 0.0f, 0.0f, mode);
            t.fresh = false;
            reachedEnd = t.loops >= 0;
        } else {
            t.RenderSpan(detail::kAfterEnd, 0.0f, mode);
            reachedStart = true;
        }
    } else {
        const int lastLoop = t.loops < 0 ? std::numeric_limits<int>::max() / 2 : t.loops - 1;
        Cursor from = t.cursor;
        Cursor to = from;
        to.pos += delta;
        if (forward) {
            if (to.pos > t.duration) {
                // Splits the overshoot into loops. With duration 2 and pos 4.5, n = ceil(2.25) - 1
                // = 2 and pos becomes 0.5. At exactly 4, n is 1 and pos 2, so the cursor rests at
                // the end of a loop, not at the start of the next.
                const int n = static_cast<int>(std::ceil(to.pos / t.duration)) - 1;
                to.loop += n;
                to.pos -= n * t.duration;
                to.pos = std::clamp(to.pos, 0.0f, t.duration);
            }
            if (to.loop > lastLoop || to.loop < from.loop) to = {lastLoop, t.duration};
            if (t.fresh) from.pos = detail::kBeforeStart;
            t.fresh = false;
            reachedEnd = t.loops >= 0 && to.loop == lastLoop && to.pos >= t.duration;
        } else {
            if (to.pos < 0) {
                // The backward counterpart: with duration 2 and pos -2.5, n = floor(-1.25) = -2,
                // so the loop drops by two and pos becomes 1.5.
                const int n = static_cast<int>(std::floor(to.pos / t.duration));
                to.loop += n;
                to.pos -= n * t.duration;
                to.pos = std::clamp(to.pos, 0.0f, t.duration);
            }
            if (to.loop < 0) to = {0, 0.0f};
            reachedStart = to.loop == 0 && to.pos <= 0;
        }
        t.Walk(from, to, mode);
    }
    if (reachedEnd) {
        t.complete = true;
        t.playing = false;
        if (mode == RenderMode::Update) {
            // Walk queues this for the loops before the last one, and the last is reported here.
            // AutoKill is queued after Complete, because a dead root would make Dispatch skip the
            // Complete callback.
            if (t.onStepComplete) QueueCallback(&t, CallbackKind::StepComplete);
            if (t.onComplete) QueueCallback(&t, CallbackKind::Complete);
            if (t.autoKill) QueueCallback(&t, CallbackKind::AutoKill);
        }
    } else if (reachedStart) {
        t.complete = false;
        t.playing = false;
        if (mode == RenderMode::Update && t.onRewind) QueueCallback(&t, CallbackKind::Rewind);
    } else {
        t.complete = false;
    }
    _currentRoot = std::move(previousRoot);
}

void TweenManager::UpdateOne(TweenCore& t, float dt) {
    if (t.killed || t.nested || !t.playing) return;
    if (t.TargetLost()) {
        MarkKilled(t);  // quietly: its callbacks may point into the destroyed object
        return;
    }
    float step = dt * t.timeScale;
    if (!t.backwards && !t.delayDone) {
        t.delayElapsed += step;
        if (t.delayElapsed < t.delay) return;
        // Time beyond the delay isn't lost: with delay 1, 0.9 already waited and a step of 0.25,
        // the tween starts with 0.15.
        step = t.delayElapsed - t.delay;
        t.delayDone = true;
    }
    if (!t.started) {
        t.started = true;
        if (t.onStart) QueueCallback(&t, CallbackKind::Start);
    }
    Advance(t, t.backwards ? -step : step, RenderMode::Update);
    if (t.onUpdate) QueueCallback(&t, CallbackKind::Update);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    _inUpdate = true;
    // No callback runs now, so the dead can let go of their functions.
    for (auto& t : _pending) {
        if (t->killed) {
            t->ReleaseFunctions();
        } else if (!t->nested) {
            _active.push_back(std::move(t));
        }
    }
    _pending.clear();
    std::erase_if(_active, [](const TweenPtr& t) {
        if (t->killed) t->ReleaseFunctions();
        return t->killed || t->nested;
    });

    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& t = *_active[i];
        UpdateOne(t, t.updateType == UpdateType::Unscaled ? unscaledDeltaTime : deltaTime);
    }
    _inUpdate = false;
    Dispatch();
}

void TweenManager::Dispatch() {
    _dispatching = true;
    // Callbacks may queue more, so the size is read again on each pass. The entry is copied
    // because a push could reallocate the vector, and the copy also keeps source and root alive
    // during the call.
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        const Queued q = _queue[i];
        TweenCore& src = *q.source;
        if (q.root->killed) continue;
        switch (q.kind) {
            case CallbackKind::Start:
                if (src.onStart) src.onStart();
                break;
            case CallbackKind::Update:
                if (src.onUpdate) src.onUpdate();
                break;
            case CallbackKind::StepComplete:
                if (src.onStepComplete) src.onStepComplete();
                break;
            case CallbackKind::Complete:
                if (src.onComplete) src.onComplete();
                break;
            case CallbackKind::Rewind:
                if (src.onRewind) src.onRewind();
                break;
            case CallbackKind::Sequenced: {
                auto& cb = static_cast<detail::SequenceCallback&>(src).callback;
                if (cb) cb();
                break;
            }
            case CallbackKind::AutoKill:
                // Checked again at this point because an earlier callback may have restarted the
                // tween or switched auto-kill off, and then it lives on.
                if (q.root->complete && q.root->autoKill) {
                    MarkKilled(*q.root);
                    if (q.root->onKill) q.root->onKill();
                }
                break;
        }
    }
    _queue.clear();
    _dispatching = false;
}

void TweenManager::KillAll(bool complete) {
    // Works on a copy, as callbacks run by a kill may add tweens to the lists. Each tween's flags
    // are read just before its turn, since an earlier kill may have ended it too.
    std::vector<TweenPtr> all = _active;
    all.insert(all.end(), _pending.begin(), _pending.end());
    for (auto& t : all) {
        if (!t->killed && !t->nested) Tween(t).Kill(complete);
    }
}

// Drops everything without running onKill and releases the functions at once. The engine hook
// stays connected, so tweens added later still run.
void TweenManager::Reset() {
    for (auto& t : _active) {
        MarkKilled(*t);
        t->ReleaseFunctions();
    }
    for (auto& t : _pending) {
        MarkKilled(*t);
        t->ReleaseFunctions();
    }
    _active.clear();
    _pending.clear();
    _queue.clear();
    _currentRoot.reset();
    _inUpdate = false;
    _dispatching = false;
}

}  // namespace engine
