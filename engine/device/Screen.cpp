/*
 * Keeps the screen values in one static record and raises sizeChanged once a new size or safe area
 * is stored, so handlers already read the new values.
 */
#include "engine/device/Screen.h"

#include <optional>

namespace engine {

namespace {
struct ScreenState {
    int width = 750;
    int height = 1334;
    float dpi = 320;
    std::optional<Rect> safe;
    int targetFps = 60;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
Rect Screen::safeArea() {
    const auto& s = State();
    // Without a set area the result follows the current size: the starting values give Rect(0, 0,
    // 750, 1334).
    return s.safe ? *s.safe : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSize(int width, int height) {
    auto& s = State();
    // Setting the same size again raises no event; the safe area setters below do not compare.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    sizeChanged().Invoke();
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}
void Screen::SetSafeArea(Rect area) {
    State().safe = area;
    sizeChanged().Invoke();
}
void Screen::ClearSafeArea() {
    State().safe.reset();
    sizeChanged().Invoke();
}
int Screen::targetFrameRate() {
    return State().targetFps;
}
void Screen::SetTargetFrameRate(int fps) {
    State().targetFps = fps;
}

Event<>& Screen::sizeChanged() {
    static Event<> e;
    return e;
}

}  // namespace engine
