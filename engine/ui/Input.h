#pragma once
// Keyboard and pointer state for game code that polls (the back key, developer shortcuts, the
// pointer position during a collider drag). Fed by the window's SDL events or by tests through
// the event system; "down" and "up" flags last for the frame after they arrived.

#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Pointer position in screen pixels (origin bottom-left), and whether it is pressed.
    static Vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();

    // Fed by the window and the event system.
    static void SetKey(KeyCode key, bool down);
    static void SetPointer(Vec2 position, bool pressed);
    static void SetTouchCount(int count);
    // Clears the per-frame down/up flags (end of every frame).
    static void EndFrame();
    // Everything back to released (tests).
    static void Reset();
};

}  // namespace engine
