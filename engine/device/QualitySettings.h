#pragma once
// The device switches a phone client sets at start: multi-touch, the gyroscope, the screen-sleep
// time-out, and the rendering quality level (0 lowest to kLevelCount - 1). On this desktop the
// sleep switch keeps the screen saver off while the window is open; the level is kept for the
// views that scale their effects by it.

namespace engine {

class QualitySettings {
public:
    static constexpr int kLevelCount = 3;
    static constexpr int kNeverSleep = -1;

    static int GetQualityLevel() { return _level; }
    // Clamps to the known levels.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static bool multiTouchEnabled() { return _multiTouch; }
    static void SetMultiTouchEnabled(bool on) { _multiTouch = on; }
    static bool gyroEnabled() { return _gyro; }
    static void SetGyroEnabled(bool on) { _gyro = on; }
    static int sleepTimeout() { return _sleepTimeout; }
    // kNeverSleep keeps the screen on (the desktop's screen saver is held off when a window exists).
    static void SetSleepTimeout(int timeout);

    static void ResetForTests();

private:
    static inline int _level = kLevelCount - 1;
    static inline bool _multiTouch = true;
    static inline bool _gyro = true;
    static inline int _sleepTimeout = 0;
};

}  // namespace engine
