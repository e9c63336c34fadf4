#pragma once
// Pointer event data and the handler interfaces a component implements to receive pointer
// events. The event system finds the handler on the hit object or the nearest ancestor that has
// one, as a tap on a button's label reaches the button.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;  // -1 mouse; touch ids from 0
    Vec2 position;      // screen pixels, origin bottom-left
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    Ref<GameObject> pointerEnter;  // the object under the pointer
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;  // the object receiving drag events
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Presses on a 2D collider in the world: Press when it begins on the collider, Drag every frame
// while it lasts (moved or not), Release when it ends.
struct IColliderPointerHandler {
    virtual ~IColliderPointerHandler() = default;
    virtual void OnColliderPress() {}
    virtual void OnColliderDrag() {}
    virtual void OnColliderRelease() {}
};

}  // namespace engine
