#pragma once
// The application's wish to end, as game code states it (the back key, a quit button). The frame
// loop of the executable reads it after each frame and ends the run there, so no object is torn
// down while its own code runs.

namespace engine {

class Application {
public:
    static void Quit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }
    // Forgets a request (tests).
    static void ResetForTests() { _quitRequested = false; }

private:
    static inline bool _quitRequested = false;
};

}  // namespace engine
