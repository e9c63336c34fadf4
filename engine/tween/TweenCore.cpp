/*
 * Moves a tween's cursor along its timeline and turns each move into stretches of one loop. A
 * sequence passes its stretches on to its children through RenderAsChild, which walks each child
 * in turn, so sequences inside sequences take the same path. Walk leaves the cursor at its target,
 * and the next move starts from there. Callbacks met on the way are only queued with the manager,
 * not run.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine::detail {

float TweenCore::FullDuration() const {
    return duration * LoopsForTimeline();
}

// p is in seconds. A custom ease gets it with the duration, a built-in one gets the fraction, and
// a zero-length tween counts as finished instead of dividing by zero.
float TweenCore::EasedProgress(float p) const {
    if (customEase) return customEase(p, duration, overshoot, period);
    return EvaluateEase(ease, duration > 0 ? p / duration : 1.0f, overshoot, period);
}

void TweenCore::Queue(CallbackKind kind) {
    TweenManager::Instance().QueueCallback(this, kind);
}

void TweenCore::ReleaseFunctions() {
    onStart = onPlay = onPause = onUpdate = onStepComplete = onComplete = onKill = onRewind = nullptr;
    customEase = nullptr;
}

// The children release first, while the vector still holds them. Clearing it then gives up the
// sequence's ownership of them.
void SequenceCore::ReleaseFunctions() {
    TweenCore::ReleaseFunctions();
    for (auto& c : children) c.tween->ReleaseFunctions();
    children.clear();
}

// A total on a loop boundary has two possible cursors, and the direction picks one. With duration
// 2, loops 3 and total 4, forward gives ceil(2) - 1 = loop 1 at 2, while backward gives floor(2) =
// loop 2 at 0.
Cursor TweenCore::CursorAt(float total, bool forward) const {
    if (duration <= 0) return {0, 0};
    const int lastLoop = loops < 0 ? std::numeric_limits<int>::max() / 2 : loops - 1;
    if (total <= 0) return {0, 0};
    int loop;
    if (forward) {
        loop = static_cast<int>(std::ceil(total / duration)) - 1;
    } else {
        loop = static_cast<int>(std::floor(total / duration));
    }
    loop = std::clamp(loop, 0, lastLoop);
    float pos = total - loop * duration;
    pos = std::clamp(pos, 0.0f, duration);
    return {loop, pos};
}

void TweenCore::Walk(Cursor from, Cursor to, RenderMode mode) {
    const bool restart = loopType == LoopType::Restart;
    // Odd yoyo loops are mirrored: with duration 2, 0 to 0.5 renders as 2 to 1.5. An infinite edge
    // changes sign, so it still lies outside the loop on the side of entry.
    auto segment = [&](int loop, float a, float b) {
        if (loopType == LoopType::Yoyo && (loop & 1)) {
            a = duration - a;
            b = duration - b;
        }
        if (a != b) RenderSpan(a, b, mode);
    };
    const bool forward = to.loop > from.loop || (to.loop == from.loop && to.pos >= from.pos);
    if (forward) {
        // A frame that spans many loops renders only the last two of them.
        if (to.loop - from.loop > 2) from = {to.loop - 1, restart ? kBeforeStart : 0.0f};
        for (int loop = from.loop; loop <= to.loop; ++loop) {
            // Only a restarting loop jumps, so only it enters later loops from infinity. A yoyo
            // loop turns at a finite edge, which keeps a callback sitting on the turn from firing
            // twice.
            const float a = loop == from.loop ? from.pos : (restart ? kBeforeStart : 0.0f);
            const float b = loop == to.loop ? to.pos : duration;
            segment(loop, a, b);
            if (loop < to.loop && mode == RenderMode::Update && onStepComplete) Queue(CallbackKind::StepComplete);
        }
    } else {
        if (from.loop - to.loop > 2) from = {to.loop + 1, restart ? kAfterEnd : duration};
        for (int loop = from.loop; loop >= to.loop; --loop) {
            const float a = loop == from.loop ? from.pos : (restart ? kAfterEnd : duration);
            const float b = loop == to.loop ? to.pos : 0.0f;
            segment(loop, a, b);
            if (loop > to.loop && mode == RenderMode::Update && onStepComplete) Queue(CallbackKind::StepComplete);
        }
    }
    cursor = to;
}

void TweenCore::RenderAsChild(float la, float lb, RenderMode mode) {
    const float full = FullDuration();
    const float ta = la - delay;
    const float tb = lb - delay;
    const bool forward = lb >= la;
    if (forward && tb < 0) return;  // still inside its own delay
    if (forward && mode == RenderMode::Update && !started) {
        started = true;
        if (onStart) Queue(CallbackKind::Start);
    }
    const float target = std::clamp(tb, 0.0f, full);
    if (duration <= 0) {
        RenderSpan(ta, forward ? std::max(tb, 0.0f) : std::min(tb, 0.0f), mode);
    } else {
        Cursor from;
        if (ta < 0) {
            from = {0, kBeforeStart};
        } else if (ta >= full) {
            // Entering from beyond the end (playing backwards); Walk mirrors yoyo loops itself.
            from = CursorAt(full, true);
            from.pos = kAfterEnd;
        } else {
            // Inside its range the child continues from its own cursor. Recomputing it from ta
            // could land on the other side of a loop boundary.
            from = cursor;
        }
        Walk(from, CursorAt(target, forward), mode);
    }
    if (mode == RenderMode::Update && forward && la < full && tb >= full && onComplete) {
        Queue(CallbackKind::Complete);
    }
    if (onUpdate && mode == RenderMode::Update) Queue(CallbackKind::Update);
}

void SequenceCore::RenderSpan(float a, float b, RenderMode mode) {
    const bool fire = mode == RenderMode::Update;
    if (b >= a) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Child& c = children[i];
            if (c.tween->IsCallback()) {
                if (fire && a < c.start && c.start <= b) c.tween->Queue(CallbackKind::Sequenced);
                continue;
            }
            const float la = a - c.start;
            const float lb = b - c.start;
            // A child that ended at or before the stretch's start is left out, so it stops
            // writing. One passed over whole in a single frame still qualifies and lands on its
            // final state.
            if (lb >= 0 && la < c.tween->delay + c.tween->FullDuration()) c.tween->RenderAsChild(la, lb, mode);
        }
    } else {
        // Backwards the children run in reverse order, so where several drive one property the
        // earliest writes last and its value stays.
        for (std::size_t i = children.size(); i-- > 0;) {
            const Child& c = children[i];
            if (c.tween->IsCallback()) {
                if (fire && b <= c.start && c.start < a) c.tween->Queue(CallbackKind::Sequenced);
                continue;
            }
            const float la = a - c.start;
            const float lb = b - c.start;
            if (la > 0 && lb <= c.tween->delay + c.tween->FullDuration()) c.tween->RenderAsChild(la, lb, mode);
        }
    }
}

}  // namespace engine::detail
