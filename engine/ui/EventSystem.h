#pragma once
// Routes pointer, key and text input to the canvas and the world. A press is raycast over the
// canvases' graphics (topmost drawn first, skipping subtrees whose canvas group does not block
// raycasts and points outside masks), then over the world's 2D colliders through the main camera.
// The hit object's nearest handler (itself or an ancestor) gets the events: down, up, click when
// released over the same handler, and begin drag / drag / end drag once the pointer has moved
// past the drag threshold. A graphic without handlers swallows the press, which is how an input
// blocker works: an Image (even fully transparent) covering what must not be tapped.
// Mouse, touch and tests all come through the same calls. Escape is the back key: it cancels a
// focused input field, or else reaches game code through Input::GetKeyDown(KeyCode::Escape).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;
class Graphic;
class BoxCollider2D;

// A component that takes text and editing keys while it is the selected object.
struct ITextInputReceiver {
    virtual ~ITextInputReceiver() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    // Returns true when the key was consumed.
    virtual bool OnKey(KeyCode key) = 0;
    virtual void OnDeselect() = 0;
};

struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class EventSystem {
public:
    static EventSystem& Current();

    float dragThreshold = 10;  // screen pixels
    bool enabled = true;

    // --- pointer input (screen pixels, origin bottom-left) ---
    void PointerDown(Vec2 position, int pointerId = -1);
    void PointerMove(Vec2 position, int pointerId = -1);
    void PointerUp(Vec2 position, int pointerId = -1);
    void Scroll(Vec2 position, Vec2 delta);
    // Conveniences for tests: a press and release at one point; a press, moves in steps, release.
    void Tap(Vec2 position);
    void Drag(Vec2 from, Vec2 to, int steps = 8);

    // --- keys and text ---
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TextInput(const std::string& utf8);

    // The object keys and text go to (a focused input field), or null.
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Collider drags of held presses; the frame loop calls it every frame (the event system hooks
    // itself into Engine::onUpdate, and Input::EndFrame into onEndOfFrame, on first use).
    void Tick();

    // The topmost UI graphic under a point, or null; and the topmost collider.
    Graphic* RaycastUI(Vec2 position) const;
    BoxCollider2D* RaycastWorld(Vec2 position) const;
    // Whether any press is in progress (for views that ignore taps during drags).
    bool IsPointerPressed(int pointerId = -1) const;

    // Forgets all presses and the selection (tests, scene loads).
    void Reset();

private:
    EventSystem() = default;
    struct PointerState {
        int id = -1;
        bool down = false;
        PointerEventData data;
        Ref<BoxCollider2D> collider;
    };
    PointerState& Pointer(int id);
    bool Ignored(int pointerId) const;
    std::vector<PointerState> _pointers;
    std::vector<int> _ignored;  // touches not routed while multi-touch is off
    Ref<GameObject> _selected;
};

// Finds the first enabled component implementing T on `object` or its ancestors; the object it
// sits on is returned through `owner`.
template <class T>
T* FindEventHandler(GameObject* object, GameObject** owner = nullptr);

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* FindEventHandler(GameObject* object, GameObject** owner) {
    for (GameObject* o = object; o; o = o->ParentObject()) {
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !b->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}
}  // namespace engine
