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

    float time() const { return static_cast<float>(_time); }
    double timeAsDouble() const { return _time; }
    float unscaledTime() const { return static_cast<float>(_unscaledTime); }
    double unscaledTimeAsDouble() const { return _unscaledTime; }
    // Real time since start-up: on the virtual clock, the sum of the unscaled steps.
    float realtimeSinceStartup() const { return static_cast<float>(_unscaledTime); }
    float deltaTime() const { return _deltaTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    std::int64_t frameCount() const { return _frameCount; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

    TimePoint UtcNow() const;
    // Local wall-clock time, expressed as a time point shifted by the local UTC offset.
    TimePoint LocalNow() const;
    void SetUtcOffset(std::chrono::system_clock::duration offset) { _utcOffset = offset; }
    // Pins UTC to `instant` at the current virtual time; it then advances with unscaled time.
    void SetFixedUtc(TimePoint instant);
    void ClearFixedUtc() { _fixedUtc.reset(); }
    // Overrides the local UTC offset used by LocalNow (tests); nullopt uses the system's zone.
    void SetLocalUtcOffset(std::optional<std::chrono::seconds> offset) { _localOffset = offset; }

    // Called by the frame loop once per frame.
    void Advance(float unscaledDelta);
    void Reset();

private:
    double _time = 0;
    double _unscaledTime = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _timeScale = 1;
    std::int64_t _frameCount = 0;
    std::chrono::system_clock::duration _utcOffset{};
    std::optional<TimePoint> _fixedUtc;
    double _fixedAtUnscaled = 0;
    std::optional<std::chrono::seconds> _localOffset;
};

// The engine's clock: same as Engine::Instance().clock().
Clock& Time();

}  // namespace engine
