/*
 * Keeps keyboard, pointer and touch state in one shared object. Setters record changes as down and
 * up flags, getters read them, and EndFrame clears the flags, so they must be read before it runs.
 */
#include "engine/ui/Input.h"

#include <array>

namespace engine {

namespace {
struct InputState {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{}, down{}, up{};
    Vec2 pointer;
    bool pressed = false, pressedDown = false, pressedUp = false;
    int touches = 0;
};
InputState& S() {
    static InputState s;
    return s;
}
size_t K(KeyCode k) {
    return static_cast<size_t>(k);
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return S().held[K(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return S().down[K(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[K(key)];
}
Vec2 Input::mousePosition() {
    return S().pointer;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().pressed;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pressedDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pressedUp;
}
int Input::touchCount() {
    return S().touches;
}

void Input::SetKey(KeyCode key, bool down) {
    auto& s = S();
    // Flags mark changes only, so a repeated down sets nothing new, and a press and release within
    // one frame leaves both flags set.
    if (down && !s.held[K(key)]) s.down[K(key)] = true;
    if (!down && s.held[K(key)]) s.up[K(key)] = true;
    s.held[K(key)] = down;
}

void Input::SetPointer(Vec2 position, bool pressed) {
    auto& s = S();
    s.pointer = position;
    if (pressed && !s.pressed) s.pressedDown = true;
    if (!pressed && s.pressed) s.pressedUp = true;
    s.pressed = pressed;
}

void Input::SetTouchCount(int count) {
    S().touches = count;
}

void Input::EndFrame() {
    auto& s = S();
    // Held keys and the pressed state stay, since they last until their release is reported.
    s.down.fill(false);
    s.up.fill(false);
    s.pressedDown = s.pressedUp = false;
}

void Input::Reset() {
    S() = InputState{};
}

}  // namespace engine
