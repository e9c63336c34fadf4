#include "engine/device/QualitySettings.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void QualitySettings::SetQualityLevel(int level, bool) {
  level_ = std::clamp(level, 0, kLevelCount - 1);
}

void QualitySettings::SetSleepTimeout(int timeout) {
  sleepTimeout_ = timeout;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (timeout == kNeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

void QualitySettings::ResetForTests() {
  level_ = kLevelCount - 1;
  multiTouch_ = true;
  gyro_ = true;
  sleepTimeout_ = 0;
}

}  // namespace engine
