#pragma once
// The screen the client runs on: size in pixels, density and safe area (y from the bottom), the
// target frame rate, plus the settable values tests use to stand for other devices. The window
// keeps size in step with the real window; headless runs keep what was set.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The safe area in pixels, origin bottom-left; the whole screen unless set.
    static Rect safeArea();

    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();

    // Frames per second the frame loop aims for; 0 or less: as fast as possible.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Raised after the size or the safe area changed.
    static Event<>& sizeChanged();
};

}  // namespace engine
