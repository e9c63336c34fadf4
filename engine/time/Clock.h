#pragma once
// The one clock of the process. The frame loop advances it by the step it is given, so tests and
// headless runs drive a virtual clock and "after 0.56 s" is exact. Game time is scaled by
// timeScale; unscaled time is not. UTC comes from the system clock, shifted by a settable offset,
// or, for tests, from a fixed instant that then advances with unscaled virtual time.

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    // Real time since start-up: on the virtual clock, the sum of the unscaled steps.
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    TimePoint UtcNow() const;
    // Local wall-clock time, expressed as a time point shifted by the local UTC offset.
    TimePoint LocalNow() const;
    void SetUtcOffset(std::chrono::system_clock::duration offset) { utcOffset_ = offset; }
    // Pins UTC to `instant` at the current virtual time; it then advances with unscaled time.
    void SetFixedUtc(TimePoint instant);
    void ClearFixedUtc() { fixedUtc_.reset(); }
    // Overrides the local UTC offset used by LocalNow (tests); nullopt uses the system's zone.
    void SetLocalUtcOffset(std::optional<std::chrono::seconds> offset) { localOffset_ = offset; }

    // Called by the frame loop once per frame.
    void Advance(float unscaledDelta);
    void Reset();

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    std::chrono::system_clock::duration utcOffset_{};
    std::optional<TimePoint> fixedUtc_;
    double fixedAtUnscaled_ = 0;
    std::optional<std::chrono::seconds> localOffset_;
};

// The engine's clock: same as Engine::Instance().clock().
Clock& Time();

}  // namespace engine
