/*
 * Shrinks an image over time from a coroutine that recomputes the remaining time from a fixed UTC
 * end moment each frame, so slow frames cause no drift. Show displays the full bar without
 * counting, Run starts or restarts the countdown, and Stop hides the bar, also when time runs out.
 */
#include "table/SizeDeltaTimer.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

namespace zavik {

void SizeDeltaTimer::StopRoutine() {
    StopCoroutine(_routine);
    _routine = {};
}

void SizeDeltaTimer::Init() {
    if (engine::Image* image = TimerImage.Get()) {
        image->SetEnabled(false);
        image->SetAlpha(0);
    }
}

void SizeDeltaTimer::Show() {
    StopRoutine();
    if (engine::Image* image = TimerImage.Get()) {
        image->SetEnabled(true);
        image->SetAlpha(1);
        image->rectTransform()->SetSizeDelta(SizeDeltaStart);
    }
    _isRunned = false;
}

void SizeDeltaTimer::Run(TimeSpan duration, TimeSpan timeLeft) {
    _endTime = engine::Time().UtcNow() + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(timeLeft);
    _duration = duration;
    if (engine::Image* image = TimerImage.Get()) {
        image->SetEnabled(true);
        image->SetAlpha(1);
    }
    // A restart ends the earlier coroutine first; otherwise two would resize the same image.
    StopRoutine();
    // Set before the coroutine starts, because its end goes through Stop, which clears the flag.
    _isRunned = true;
    _routine = StartCoroutine(UpdateTimer());
}

void SizeDeltaTimer::Stop() {
    StopRoutine();
    if (engine::Image* image = TimerImage.Get()) {
        image->SetEnabled(false);
        image->SetAlpha(0);
    }
    _isRunned = false;
}

engine::Routine SizeDeltaTimer::UpdateTimer() {
    double secondsLeft = TimeSpan(_endTime - engine::Time().UtcNow()).count();
    const double duration = _duration.count();
    while (secondsLeft > 0) {
        secondsLeft = TimeSpan(_endTime - engine::Time().UtcNow()).count();
        // The share left sets the size: with 4 of 10 seconds left, a width running from 100 to 0
        // is 40. A zero duration gives the end size.
        const float share = duration > 0 ? static_cast<float>(secondsLeft / duration) : 0.0f;
        if (engine::Image* image = TimerImage.Get())
            image->rectTransform()->SetSizeDelta(SizeDeltaEnd + (SizeDeltaStart - SizeDeltaEnd) * share);
        co_await engine::NextFrame{};
    }
    // The handle is dropped first so that Stop does not try to stop the coroutine it is being
    // called from.
    _routine = {};
    Stop();
}

}  // namespace zavik
