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

  static int GetQualityLevel() { return level_; }
  // Clamps to the known levels.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

  static bool multiTouchEnabled() { return multiTouch_; }
  static void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  static bool gyroEnabled() { return gyro_; }
  static void SetGyroEnabled(bool on) { gyro_ = on; }
  static int sleepTimeout() { return sleepTimeout_; }
  // kNeverSleep keeps the screen on (the desktop's screen saver is held off when a window exists).
  static void SetSleepTimeout(int timeout);

  static void ResetForTests();

 private:
  static inline int level_ = kLevelCount - 1;
  static inline bool multiTouch_ = true;
  static inline bool gyro_ = true;
  static inline int sleepTimeout_ = 0;
};

}  // namespace engine
