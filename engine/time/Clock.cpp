#include "engine/time/Clock.h"

#include <ctime>

namespace engine {

void Clock::Advance(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += static_cast<double>(deltaTime_);
}

void Clock::Reset() { *this = Clock(); }

void Clock::SetFixedUtc(TimePoint instant) {
    fixedUtc_ = instant;
    fixedAtUnscaled_ = unscaledTime_;
}

Clock::TimePoint Clock::UtcNow() const {
    if (fixedUtc_) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(unscaledTime_ - fixedAtUnscaled_));
        return *fixedUtc_ + elapsed;
    }
    return std::chrono::system_clock::now() + utcOffset_;
}

Clock::TimePoint Clock::LocalNow() const {
    const TimePoint utc = UtcNow();
    if (localOffset_) return utc + *localOffset_;
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return utc + std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace engine
