/*
 * Implements the handles through which game code sets up, steers and queries tweens, and builds
 * sequences from them. A handle shares its core with its copies, and the setters do nothing on an
 * empty handle. Controls move the core's cursor through Walk or the manager's Advance, then update
 * its playing, complete and fresh flags, which later calls and queries read. A sequence takes
 * tweens over by marking them nested and keeps them ordered by start time, with a duration that
 * covers their delays and loops.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using detail::CallbackKind;
using detail::Cursor;
using detail::RenderMode;
using detail::SequenceCore;
using detail::TweenCore;

// --- settings ---

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (_core && !_core->IsSequence()) {
        _core->ease = ease;
        // Drops an earlier custom ease so that the latest SetEase call decides. Sequences ignore
        // both overloads.
        _core->customEase = nullptr;
        _core->overshoot = overshootOrAmplitude;
        _core->period = period;
    }
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    if (_core && !_core->IsSequence()) _core->customEase = std::move(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) {
        _core->delay = std::max(0.0f, seconds);
        // Judges the wait again against the new length: on a started tween with 1 second of delay
        // elapsed, raising the delay to 2 reopens it and lowering it to 0.5 leaves it done.
        _core->delayDone = _core->delayElapsed >= _core->delay && _core->started;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Zero becomes one loop and any negative count becomes -1, the mark for endless that the
        // code below tests as loops < 0.
        _core->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (_core) _core->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (_core) _core->timeScale = std::max(0.0f, scale);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (_core) _core->updateType = type;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (_core) _core->snapping = snapping;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (_core) {
        _core->target = target;
        _core->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::OnStart(Callback cb) {
    if (_core) _core->onStart = std::move(cb);
    return *this;
}
Tween& Tween::OnPlay(Callback cb) {
    if (_core) _core->onPlay = std::move(cb);
    return *this;
}
Tween& Tween::OnPause(Callback cb) {
    if (_core) _core->onPause = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    if (_core) _core->onUpdate = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    if (_core) _core->onStepComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    if (_core) _core->onComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    if (_core) _core->onKill = std::move(cb);
    return *this;
}
Tween& Tween::OnRewind(Callback cb) {
    if (_core) _core->onRewind = std::move(cb);
    return *this;
}

// --- control ---

namespace {

// An endless tween has no end. Otherwise three loops of 2 seconds end at loop 2, position 2, since
// loops count from 0.
bool AtEnd(const TweenCore& t) {
    if (t.loops < 0) return false;
    return t.complete || (t.cursor.loop >= t.loops - 1 && t.cursor.pos >= t.duration);
}

bool AtStart(const TweenCore& t) {
    return t.cursor.loop == 0 && t.cursor.pos <= 0;
}

void SetPlaying(TweenCore& t, bool playing) {
    if (t.playing == playing) return;
    // The flag changes before the callback runs, so a callback that asks for the same state again
    // returns early instead of recursing.
    t.playing = playing;
    auto& cb = playing ? t.onPlay : t.onPause;
    if (cb) cb();
}

void GotoCursor(TweenCore& t, Cursor to) {
    // Goto renders through the same walk as playback, without callbacks.
    if (t.duration <= 0) {
        const bool end = to.pos > 0 || to.loop > 0 || (to.pos >= 0 && t.complete);
        TweenManager::Instance().Advance(t, end ? 0.0f : -1.0f, RenderMode::Goto);
        return;
    }
    Cursor from = t.cursor;
    // A fresh tween walks from kBeforeStart instead of its stored position, which makes the start
    // itself part of the walk.
    if (t.fresh) from.pos = detail::kBeforeStart;
    t.Walk(from, to, RenderMode::Goto);
}

// Puts the tween back at its start, as fresh as when it was made; the delay runs again only
// when includeDelay. Playing or not is the caller's to set.
void BackToStart(TweenCore& t, bool includeDelay) {
    // A tween that has neither started nor moved has nothing to put back, so it is not rendered.
    if (t.started || !AtStart(t)) GotoCursor(t, {0, 0.0f});
    t.cursor = {0, 0.0f};
    t.fresh = true;
    t.complete = false;
    t.backwards = false;
    if (includeDelay) {
        t.delayElapsed = 0;
        t.delayDone = false;
    }
}

}  // namespace

void Tween::Play() {
    if (!Controllable()) return;
    // Refuses to play when nothing is left in the current direction. Backwards, the start counts
    // as the end of the road once the delay is done.
    if (_core->backwards ? AtStart(*_core) && _core->delayDone : AtEnd(*_core)) return;
    SetPlaying(*_core, true);
}

void Tween::Pause() {
    if (!Controllable()) return;
    SetPlaying(*_core, false);
}

void Tween::TogglePause() {
    if (!Controllable()) return;
    if (_core->playing)
        Pause();
    else
        Play();
}

void Tween::PlayForward() {
    if (!Controllable()) return;
    // Set before the end test, so a tween already at its end still takes the new direction.
    _core->backwards = false;
    if (AtEnd(*_core)) return;
    _core->complete = false;
    SetPlaying(*_core, true);
}

void Tween::PlayBackwards() {
    if (!Controllable()) return;
    _core->backwards = true;
    if (AtStart(*_core)) return;
    // AtEnd is true for a finite tween as long as complete is set, so leaving it set would make a
    // later PlayForward return at once.
    _core->complete = false;
    SetPlaying(*_core, true);
}

void Tween::Rewind(bool includeDelay) {
    if (!Controllable()) return;
    TweenCore& t = *_core;
    BackToStart(t, includeDelay);
    // Paused after the move and before onRewind, so that callback finds the tween at its start and
    // not playing.
    SetPlaying(t, false);
    if (t.onRewind) t.onRewind();
}

void Tween::Restart(bool includeDelay) {
    if (!Controllable()) return;
    TweenCore& t = *_core;
    BackToStart(t, includeDelay);
    // BackToStart has cleared the backwards flag, so playback runs forward. A tween that was
    // already playing gets no second onPlay.
    SetPlaying(t, true);
}

void Tween::Goto(float time, bool andPlay) {
    if (!Controllable()) return;
    TweenCore& t = *_core;
    const float full = t.loops < 0 ? std::numeric_limits<float>::max() : t.FullDuration();
    time = std::clamp(time, 0.0f, full);
    // A time on a loop boundary fits two cursors: with 2-second loops, time 2 is the end of loop 0
    // or the start of loop 1. The direction of travel tells CursorAt from which side it is
    // reached.
    const bool forward = time >= t.ElapsedTotal();
    GotoCursor(t, t.CursorAt(time, forward));
    t.fresh = false;
    // Jumping counts the delay as served, so playback continues from the new time without waiting.
    t.delayDone = true;
    t.complete = t.loops >= 0 && time >= full;
    // Reaching the very end leaves the tween paused even when andPlay is set.
    if (andPlay && !t.complete) {
        SetPlaying(t, true);
    } else {
        SetPlaying(t, false);
    }
}

void Tween::Complete() {
    if (!Controllable()) return;
    TweenCore& t = *_core;
    TweenManager& m = TweenManager::Instance();
    t.delayDone = true;
    // Queued ahead of Advance so that onStart comes before the callbacks which finishing the tween
    // queues.
    if (!t.started) {
        t.started = true;
        if (t.onStart) m.QueueCallback(&t, CallbackKind::Start);
    }
    if (t.backwards) {
        // Steps one second further back than the elapsed time, so rounding cannot leave it short
        // of the start.
        if (!AtStart(t)) m.Advance(t, -(t.ElapsedTotal() + 1.0f), RenderMode::Update);
    } else if (!t.complete) {
        float remaining;
        if (t.loops < 0) {
            // An endless tween becomes finite here: at loop 3, position 0.5 of 2 seconds, loops
            // turns into 4 and 1.5 seconds remain.
            remaining = t.duration - t.cursor.pos;
            t.loops = t.cursor.loop + 1;  // ends this loop
        } else {
            remaining = t.FullDuration() - t.ElapsedTotal();
        }
        m.Advance(t, std::max(remaining, 0.0f), RenderMode::Update);
        if (!t.complete) {
            // Float rounding left the cursor a hair short of the end.
            t.cursor = {t.loops - 1, t.duration};
            t.complete = true;
            t.playing = false;
            // onComplete is queued before the auto-kill.
            if (t.onComplete) m.QueueCallback(&t, CallbackKind::Complete);
            if (t.autoKill) m.QueueCallback(&t, CallbackKind::AutoKill);
        }
    }
    // The callbacks have only been queued so far; this lets the manager run them before Complete
    // returns, which is how Kill can find the tween already killed.
    m.FlushIfIdle();
}

void Tween::Kill(bool complete) {
    if (!Controllable()) return;
    if (complete) Complete();
    if (_core->killed) return;  // completing it auto-killed it
    // Walks nested sequences with an explicit stack and marks every descendant killed, but onKill
    // is called just for the tween this handle refers to.
    std::vector<detail::TweenPtr> stack{_core};
    while (!stack.empty()) {
        auto t = std::move(stack.back());
        stack.pop_back();
        t->killed = true;
        t->playing = false;
        if (t->IsSequence()) {
            for (auto& c : static_cast<SequenceCore&>(*t).children) stack.push_back(c.tween);
        }
    }
    if (_core->onKill) _core->onKill();
}

// --- state ---

bool Tween::IsPlaying() const {
    // Adopt sets playing on nested tweens, so the flag alone would report a sequence's children as
    // playing by themselves.
    return _core && !_core->killed && !_core->nested && _core->playing;
}

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0;
    if (!includeLoops) return _core->duration;
    if (_core->loops < 0) return -1;
    return _core->FullDuration();
}

float Tween::Elapsed(bool includeLoops) const {
    if (!_core) return 0;
    return includeLoops ? _core->ElapsedTotal() : _core->cursor.pos;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (!_core) return 0;
    if (includeLoops) {
        // An endless tween has no total to measure against, so this is the share of the current
        // loop.
        if (_core->loops < 0) return _core->duration > 0 ? _core->cursor.pos / _core->duration : 1.0f;
        const float full = _core->FullDuration();
        return full > 0 ? _core->ElapsedTotal() / full : (_core->complete ? 1.0f : 0.0f);
    }
    return _core->duration > 0 ? _core->cursor.pos / _core->duration : (_core->complete ? 1.0f : 0.0f);
}

int Tween::CompletedLoops() const {
    if (!_core) return 0;
    const auto& t = *_core;
    // With zero length the position says nothing about progress, so the complete flag decides.
    if (t.duration <= 0) return t.complete ? std::max(t.loops, 1) : 0;
    // A loop that has just ended keeps its own index with the position at the duration: loop 2,
    // position 2 of 2 seconds counts as 3.
    return t.cursor.pos >= t.duration ? t.cursor.loop + 1 : t.cursor.loop;
}

// --- sequences ---

Sequence Sequence::Create() {
    Sequence s;
    s._core = std::make_shared<SequenceCore>();
    TweenManager::Instance().Add(s._core);
    return s;
}

SequenceCore* Sequence::seq() const {
    if (!_core || _core->killed || !_core->IsSequence()) return nullptr;
    return static_cast<SequenceCore*>(_core.get());
}

// Validates a tween and claims it for this sequence. A false result means the caller must not
// place it: the sequence or tween is missing or killed, is the sequence itself, or already belongs
// to one.
bool Sequence::Adopt(Tween& tween) {
    const auto& child = tween.core();
    if (!seq() || !child || child->killed || child == _core) return false;
    if (child->nested) {
        Log::Warning("Tween is already part of a sequence; not added again");
        return false;
    }
    if (child->loops < 0) Log::Warning("A tween that loops for ever plays one loop inside a sequence");
    child->nested = true;
    child->playing = true;
    return true;
}

void Sequence::Place(float atTime, const detail::TweenPtr& child) {
    // Not tested for null: callers must have passed Adopt or checked seq() first.
    SequenceCore* s = seq();
    // Children stay in time order (equal times in the order added): the playhead meets them so.
    auto at = std::upper_bound(s->children.begin(), s->children.end(), atTime,
                               [](float t, const SequenceCore::Child& c) { return t < c.start; });
    s->children.insert(at, {atTime, child});
    // Delay and loops count: a child at 3 with a 0.5 second delay and two 1-second loops ends at
    // 5.5. The duration can grow here but not shrink.
    const float end = atTime + (child->IsCallback() ? 0.0f : child->delay + child->FullDuration());
    s->duration = std::max(s->duration, end);
}

Sequence& Sequence::Append(Tween tween) {
    if (!Adopt(tween)) return *this;
    // Read before Place extends the duration, and remembered so that Join starts together with
    // this tween.
    const float at = seq()->duration;
    seq()->lastInsertTime = at;
    Place(at, tween.core());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (!Adopt(tween)) return *this;
    Place(seq()->lastInsertTime, tween.core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (!Adopt(tween)) return *this;
    // Negative times move to 0 before they become the anchor for Join.
    atTime = std::max(0.0f, atTime);
    seq()->lastInsertTime = atTime;
    Place(atTime, tween.core());
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (!Adopt(tween)) return *this;
    const float shift = tween.core()->delay + tween.core()->FullDuration();
    // Makes room at the front: prepending 1 second with a 0.5 second delay to a 3-second sequence
    // moves each child by 1.5 and gives 4.5 in total.
    for (auto& c : seq()->children) c.start += shift;
    seq()->duration += shift;
    seq()->lastInsertTime = 0;
    // Inserted directly because Place would put it after children that also start at 0, which
    // happens when the shift is 0.
    seq()->children.insert(seq()->children.begin(), {0.0f, tween.core()});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The gap exists only as extra duration, which the next Append starts after; Join still lines
    // up with the last tween.
    if (seq()) seq()->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!seq()) return *this;
    seconds = std::max(0.0f, seconds);
    for (auto& c : seq()->children) c.start += seconds;
    seq()->duration += seconds;
    // The anchor moves with the children, so Join keeps its partner.
    seq()->lastInsertTime += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
    if (!seq()) return *this;
    auto c = std::make_shared<detail::SequenceCallback>(std::move(cb));
    c->nested = true;
    // A callback takes no time and leaves lastInsertTime alone, so a following Join still starts
    // with the tween before it.
    Place(seq()->duration, c);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback cb) {
    if (!seq()) return *this;
    auto c = std::make_shared<detail::SequenceCallback>(std::move(cb));
    c->nested = true;
    // A time past the current end stretches the sequence up to the callback.
    Place(std::max(0.0f, atTime), c);
    return *this;
}

}  // namespace engine
