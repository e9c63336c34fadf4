/*
 * Keeps scaled and unscaled time as sums of the frame steps, and derives UTC and local time from
 * the system clock or a pinned instant.
 */
#include "engine/time/Clock.h"

#include <ctime>

namespace engine {

void Clock::Advance(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++_frameCount;
    _unscaledDeltaTime = unscaledDelta;
    _deltaTime = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _time += static_cast<double>(_deltaTime);
}

// Also drops the time scale, both offsets and the pinned instant.
void Clock::Reset() {
    *this = Clock();
}

void Clock::SetFixedUtc(TimePoint instant) {
    _fixedUtc = instant;
    _fixedAtUnscaled = _unscaledTime;
}

Clock::TimePoint Clock::UtcNow() const {
    if (_fixedUtc) {
        // Pinned at unscaled time 10 and read at 12.5, this gives the instant plus 2.5 s;
        // _utcOffset plays no part.
        const auto elapsed = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(_unscaledTime - _fixedAtUnscaled));
        return *_fixedUtc + elapsed;
    }
    return std::chrono::system_clock::now() + _utcOffset;
}

Clock::TimePoint Clock::LocalNow() const {
    const TimePoint utc = UtcNow();
    if (_localOffset) return utc + *_localOffset;
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return utc + std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace engine
