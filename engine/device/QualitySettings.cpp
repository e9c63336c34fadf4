/*
 * Stores the device switches in static members and passes the sleep setting on to SDL's screen
 * saver.
 */
#include "engine/device/QualitySettings.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void QualitySettings::SetQualityLevel(int level, bool) {
    _level = std::clamp(level, 0, kLevelCount - 1);
}

void QualitySettings::SetSleepTimeout(int timeout) {
    _sleepTimeout = timeout;
    // The screen saver calls need SDL's video subsystem; without it the value is only stored.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (timeout == kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void QualitySettings::ResetForTests() {
    _level = kLevelCount - 1;
    _multiTouch = true;
    _gyro = true;
    _sleepTimeout = 0;
}

}  // namespace engine
