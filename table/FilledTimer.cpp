/*
 * Runs a countdown on two fill images from a coroutine that reads the UTC clock again every frame.
 * Run fixes the end time and starts the coroutine, which sets fill and alpha from the share of
 * time left and calls Stop at the end. Show and Stop cancel a running countdown first, so nothing
 * overwrites the state they set.
 */
#include "table/FilledTimer.h"

#include "engine/ui/Image.h"

namespace zavik {

namespace {
void Enable(engine::Image* image, bool enabled) {
    if (image) image->SetEnabled(enabled);
}
}  // namespace

void FilledTimer::StopRoutine() {
    StopCoroutine(_routine);
    _routine = {};
}

void FilledTimer::Init() {
    Enable(BackgroundFilledImage.Get(), false);
    Enable(FrontFilledImage.Get(), false);
    if (engine::Image* front = FrontFilledImage.Get()) front->SetAlpha(0);
}

void FilledTimer::Show() {
    StopRoutine();
    if (engine::Image* back = BackgroundFilledImage.Get()) {
        back->SetEnabled(true);
        back->SetFillAmount(1);
    }
    if (engine::Image* front = FrontFilledImage.Get()) {
        front->SetEnabled(true);
        front->SetFillAmount(1);
        front->SetAlpha(0);
    }
    _isRunned = false;
}

void FilledTimer::Run(TimeSpan duration, TimeSpan timeLeft) {
    // Keeping an end time instead of counting frames down means slow or skipped frames do not
    // stretch the turn.
    _endTime = engine::Time().UtcNow() + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(timeLeft);
    _duration = duration;
    Enable(BackgroundFilledImage.Get(), true);
    Enable(FrontFilledImage.Get(), true);
    StopRoutine();
    _isRunned = true;
    _routine = StartCoroutine(UpdateTimer());
}

void FilledTimer::Stop() {
    StopRoutine();
    Enable(BackgroundFilledImage.Get(), false);
    Enable(FrontFilledImage.Get(), false);
    if (engine::Image* front = FrontFilledImage.Get()) front->SetAlpha(0);
    _isRunned = false;
}

engine::Routine FilledTimer::UpdateTimer() {
    double secondsLeft = TimeSpan(_endTime - engine::Time().UtcNow()).count();
    const double duration = _duration.count();
    while (secondsLeft > 0) {
        secondsLeft = TimeSpan(_endTime - engine::Time().UtcNow()).count();
        // With 7.5 s left of 30 s the share is 0.25, and the front alpha is (0.75 - 0.666) * 3,
        // about 0.25. A zero duration gives 0 instead of a division by zero.
        const float share = duration > 0 ? static_cast<float>(secondsLeft / duration) : 0.0f;
        if (engine::Image* back = BackgroundFilledImage.Get()) back->SetFillAmount(share);
        if (engine::Image* front = FrontFilledImage.Get()) {
            front->SetFillAmount(share);
            front->SetAlpha(FrontAlpha(1 - share));
        }
        co_await engine::NextFrame{};
    }
    // Stop calls StopRoutine, so the handle is cleared first; otherwise the coroutine would ask to
    // stop itself while still running.
    _routine = {};
    Stop();
}

}  // namespace zavik
