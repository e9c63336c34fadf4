/*
 * Turns raw pointer, key and text input into calls on handler components. A press is hit-tested
 * against the canvases first and against world colliders if no graphic is hit. What it finds is
 * stored in that pointer's state, which later moves and the release use instead of searching for a
 * new press or drag target. Key and text input goes to the selected object, which a press also
 * changes. Tick repeats the drag call for held colliders once a frame.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/device/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Canvas world coordinates are screen pixels, so p is compared with the corners directly. Taking
// the minimum and maximum of the four corners also covers rotated rectangles; points on the edge
// count as inside.
bool InsideScreenRect(const RectTransform* rt, Vec2 p) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

// Depth-first over the canvas tree; the last hit is the topmost graphic.
void RaycastTree(Transform* t, Vec2 p, bool blocked, Graphic*& top) {
    GameObject* o = t->gameObject();
    // An inactive object hides its whole subtree from the pointer.
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->components()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && g->enabled()) {
            // blocked is passed by value, so a group affects its own object and what lies below
            // it, not its siblings. A group that ignores its parents can open a subtree again
            // under a blocked one.
            if (!g->blocksRaycasts)
                blocked = true;
            else if (g->ignoreParentGroups)
                blocked = false;
        }
    }
    bool outsideMask = false;
    for (const auto& c : o->components()) {
        if (auto* m = dynamic_cast<Mask*>(c.get()); m && m->enabled()) {
            auto* rt = dynamic_cast<RectTransform*>(t);
            if (rt && !InsideScreenRect(rt, p)) outsideMask = true;
        }
    }
    if (outsideMask) return;  // nothing below a mask is hit outside it
    // A blocked object is skipped but its children are still visited, since a deeper group may
    // lift the block.
    if (!blocked) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled() && g->raycastTarget && g->Raycast(p)) top = g;
        }
    }
    for (Transform* child : t->children()) RaycastTree(child, p, blocked, top);
}

// Every enabled handler of T on the nearest object (target or ancestor) that has one gets the
// event, as a scroll view and a scroll-bar fader on one object both hear a drag begin.
template <class T, class F>
bool Execute(GameObject* target, F&& f) {
    GameObject* owner = nullptr;
    if (!FindEventHandler<T>(target, &owner) || !owner) return false;
    Ref<GameObject> keep = owner;
    // The handlers are collected before any is called, because a handler may destroy components or
    // change the list being walked. Each reference is checked again just before its call.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : owner->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->isActiveAndEnabled()) continue;
        if (dynamic_cast<T*>(c.get())) handlers.emplace_back(c.get());
    }
    for (auto& ref : handlers)
        if (Component* c = ref.Get())
            if (auto* h = dynamic_cast<T*>(c)) f(*h);
    return true;
}

}  // namespace

// The first call also hooks the frame events; the static initialiser makes that happen once
// however often this is called.
EventSystem& EventSystem::Current() {
    static EventSystem es;
    static bool attached = [] {
        // Collider drags run every frame; per-frame key and button flags end with the frame.
        Engine::Instance().onUpdate.Subscribe([](float) { EventSystem::Current().Tick(); }).Release();
        Engine::Instance().onEndOfFrame.Subscribe([](float) { Input::EndFrame(); }).Release();
        return true;
    }();
    (void)attached;
    return es;
}

Graphic* EventSystem::RaycastUI(Vec2 position) const {
    Graphic* top = nullptr;
    for (Canvas* c : Canvas::ActiveCanvases()) {
        Graphic* hit = nullptr;
        RaycastTree(c->transform(), position, false, hit);
        // Canvases come in drawing order, so a hit on a later one replaces an earlier hit, while a
        // miss leaves it standing.
        if (hit) top = hit;
    }
    return top;
}

BoxCollider2D* EventSystem::RaycastWorld(Vec2 position) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 w = cam->ScreenToWorldPoint(Vec3(position.x, position.y, 0));
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    for (BoxCollider2D* c : BoxCollider2D::All()) {
        if (!c->isActiveAndEnabled() || !c->OverlapPoint(Vec2(w.x, w.y))) continue;
        float z = c->transform()->position().z;
        // The lowest z wins, and on a tie the later collider in the list: with z values 0, -1, -1
        // the third is returned.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// Creates the state the first time an id is seen. It stays after release, so later moves of the
// same pointer still have a previous position to measure from.
EventSystem::PointerState& EventSystem::Pointer(int id) {
    for (auto& p : _pointers)
        if (p.id == id) return p;
    _pointers.push_back(PointerState{});
    _pointers.back().id = id;
    return _pointers.back();
}

bool EventSystem::IsPointerPressed(int pointerId) const {
    for (const auto& p : _pointers)
        if (p.id == pointerId) return p.down;
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that asks for the selection sees the new one. The
    // old object is told first, then the new one; null just clears the selection.
    _selected = object;
    if (old)
        if (auto* r = FindEventHandler<ITextInputReceiver>(old)) r->OnDeselect();
    if (object)
        if (auto* s = FindEventHandler<ISelectHandler>(object)) s->OnSelect();
}

bool EventSystem::Ignored(int pointerId) const {
    return std::find(_ignored.begin(), _ignored.end(), pointerId) != _ignored.end();
}

void EventSystem::PointerDown(Vec2 position, int pointerId) {
    if (!enabled) return;
    // Negative ids are exempt from the one-finger rule. A finger turned away here is remembered,
    // so that its moves and its release are swallowed too.
    if (pointerId >= 0 && !QualitySettings::multiTouchEnabled()) {
        // One finger at a time: while one is down, the others are not routed until they lift.
        for (const auto& p : _pointers)
            if (p.id >= 0 && p.id != pointerId && p.down) {
                if (!Ignored(pointerId)) _ignored.push_back(pointerId);
                return;
            }
    }
    // Layout has to be current before the hit test, or the press would be matched against old
    // rectangles.
    Canvas::ForceUpdateCanvases();
    Input::SetPointer(position, true);
    PointerState& ps = Pointer(pointerId);
    // A second press without a release between them first finishes the earlier one, so its
    // handlers get their release before the data is cleared.
    if (ps.down) PointerUp(position, pointerId);
    ps.down = true;
    PointerEventData& e = ps.data;
    e = PointerEventData{};
    e.pointerId = pointerId;
    e.position = position;
    e.pressPosition = position;
    e.eligibleForClick = true;
    e.clickCount = 1;

    GameObject* over = nullptr;
    if (Graphic* g = RaycastUI(position)) over = g->gameObject();
    e.pointerEnter = over;
    // Any graphic hit, even one without handlers, keeps the press from reaching the world.
    if (!over) {
        if (BoxCollider2D* col = RaycastWorld(position)) {
            ps.collider = col;
            for (const auto& c : col->gameObject()->components())
                if (auto* h = dynamic_cast<IColliderPointerHandler*>(c.get())) {
                    auto* b = dynamic_cast<Behaviour*>(c.get());
                    if (!b || b->isActiveAndEnabled()) h->OnColliderPress();
                }
        }
    }
    // Pressing elsewhere ends the editing of a focused field.
    GameObject* selectTarget = nullptr;
    if (over) FindEventHandler<ISelectHandler>(over, &selectTarget);
    // With no selectable object under the press this passes null, which deselects.
    SetSelectedGameObject(selectTarget);
    if (!over) return;

    GameObject* pressed = nullptr;
    if (FindEventHandler<IPointerDownHandler>(over, &pressed))
        Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // The press belongs to the nearest object that takes pointer-down, or failing that to the
    // nearest click handler. If a child takes pointer-down and its parent takes clicks, the child
    // holds the press and the parent gets no click, because PointerUp compares the two.
    if (!pressed) FindEventHandler<IPointerClickHandler>(over, &pressed);
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    GameObject* drag = nullptr;
    if (auto* h = FindEventHandler<IDragHandler>(over, &drag)) (void)h;
    // The drag owner is fixed now, so the drag stays with it even after the pointer leaves its
    // area.
    e.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(Vec2 position, int pointerId) {
    if (!enabled || Ignored(pointerId)) return;
    PointerState& ps = Pointer(pointerId);
    Input::SetPointer(position, ps.down);
    PointerEventData& e = ps.data;
    // Updated while the pointer is up as well, so the first delta after a hover isn't a jump.
    e.delta = position - e.position;
    e.position = position;
    if (!ps.down) return;
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        Vec2 moved = position - e.pressPosition;
        // Measured from the press point, so a slow drag adds up over many small moves. Squares are
        // compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 against 100
        // and starts the drag.
        if (!e.useDragThreshold || moved.SqrMagnitude() >= dragThreshold * dragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
        }
    }
    if (e.dragging) {
        GameObject* press = e.pointerPress.Get();
        // When another object takes over the drag, the pressed one gets its release now and loses
        // the click. An object that owns both keeps its press.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.Reset();
            e.rawPointerPress.Reset();
        }
        // Looked up again because the handlers above may have destroyed the drag owner. The move
        // that begins a drag also delivers its first OnDrag.
        if (GameObject* d = e.pointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

// Does not check enabled, so a press begun before the system was switched off still gets its
// release.
void EventSystem::PointerUp(Vec2 position, int pointerId) {
    if (Ignored(pointerId)) {
        std::erase(_ignored, pointerId);
        return;
    }
    PointerState& ps = Pointer(pointerId);
    if (!ps.down) return;
    // Sends a last move, so that a drag ends where the pointer was lifted.
    if (ps.data.position.x != position.x || ps.data.position.y != position.y) PointerMove(position, pointerId);
    ps.down = false;
    Input::SetPointer(position, false);
    PointerEventData& e = ps.data;
    GameObject* over = nullptr;
    if (Graphic* g = RaycastUI(position)) over = g->gameObject();
    if (GameObject* press = e.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickOwner = nullptr;
        if (over) FindEventHandler<IPointerClickHandler>(over, &clickOwner);
        // The press is read again, as OnPointerUp may have destroyed the object. A click needs the
        // release to lie over the same click owner: press one button, lift over another, and
        // neither is clicked.
        if (e.eligibleForClick && clickOwner == e.pointerPress.Get() && clickOwner)
            Execute<IPointerClickHandler>(clickOwner, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging)
        if (GameObject* d = e.pointerDrag.Get())
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // The collider hears the release wherever the pointer is by then.
    if (BoxCollider2D* col = ps.collider.Get()) {
        for (const auto& c : col->gameObject()->components())
            if (auto* h = dynamic_cast<IColliderPointerHandler*>(c.get())) h->OnColliderRelease();
    }
    ps.collider.Reset();
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
    e.dragging = false;
}

// Uses an event of its own, so scrolling doesn't disturb a press or drag in progress.
void EventSystem::Scroll(Vec2 position, Vec2 delta) {
    if (!enabled) return;
    Graphic* g = RaycastUI(position);
    if (!g) return;
    PointerEventData e;
    e.position = position;
    e.scrollDelta = delta;
    Execute<IScrollHandler>(g->gameObject(), [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::Tap(Vec2 position) {
    PointerDown(position);
    PointerUp(position);
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps) {
    PointerDown(from);
    // At least one move is sent. With 4 steps from x 0 to 100 the moves go to 25, 50, 75 and 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
    PointerUp(to);
}

// Held colliders are called even when the pointer rests, unlike OnDrag, which needs a move.
void EventSystem::Tick() {
    for (auto& ps : _pointers) {
        if (!ps.down) continue;
        if (BoxCollider2D* col = ps.collider.Get()) {
            for (const auto& c : col->gameObject()->components())
                if (auto* h = dynamic_cast<IColliderPointerHandler*>(c.get())) h->OnColliderDrag();
        }
    }
}

void EventSystem::KeyDown(KeyCode key) {
    if (GameObject* sel = _selected.Get()) {
        // A key the focused receiver consumes never reaches Input, so typing doesn't trigger code
        // that polls keys.
        if (auto* r = FindEventHandler<ITextInputReceiver>(sel); r && r->OnKey(key)) return;
    }
    Input::SetKey(key, true);
}

// Passed on whatever is focused, so a key pressed before the focus changed doesn't stay down.
void EventSystem::KeyUp(KeyCode key) {
    Input::SetKey(key, false);
}

void EventSystem::TextInput(const std::string& utf8) {
    if (GameObject* sel = _selected.Get())
        if (auto* r = FindEventHandler<ITextInputReceiver>(sel)) r->OnTextInput(utf8);
}

// Forgets presses, drags and the selection without telling their handlers.
void EventSystem::Reset() {
    _pointers.clear();
    _ignored.clear();
    _selected.Reset();
}

}  // namespace engine
