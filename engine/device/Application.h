#pragma once
// The application's wish to end, as game code states it (the back key, a quit button). The frame
// loop of the executable reads it after each frame and ends the run there, so no object is torn
// down while its own code runs.

namespace engine {

class Application {
 public:
  static void Quit() { quitRequested_ = true; }
  static bool QuitRequested() { return quitRequested_; }
  // Forgets a request (tests).
  static void ResetForTests() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
