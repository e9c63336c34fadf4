/*
 * Fades a scroll handle in and out around a drag. Drag events and the polling in LateUpdate lead
 * to the same DragStarted and DragEnded, which share one sequence, so a new drag cuts a fade-out
 * still running.
 */
#include "foundation/uikit/HideScrollbar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void HideScrollbar::OnBeginDrag(engine::PointerEventData&) {
    DragStarted();
}

void HideScrollbar::OnEndDrag(engine::PointerEventData&) {
    DragEnded();
}

engine::Image* HideScrollbar::StartFadeIn() {
    uikit::KillSequence(_sequence);
    engine::Image* handle = Handle.Get();
    if (!handle) return nullptr;
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.Append(engine::Tweens::Fade(handle, MaxAlpha, Duration));
    return handle;
}

void HideScrollbar::DragStarted() {
    StartFadeIn();
}

void HideScrollbar::DragEnded() {
    engine::Image* handle = StartFadeIn();
    if (!handle) return;
    // With Duration 0.3 this waits 0.7 s, so the fade-out starts 1 s after the drag ends.
    _sequence.AppendInterval(1 - Duration);
    _sequence.Append(engine::Tweens::Fade(handle, 0.f, Duration));
}

void HideScrollbar::LateUpdate() {
    engine::ScrollRect* list = ScrollRect.Get();
    if (!list) return;
    const bool dragging = list->dragging();
    if (dragging && !_wasDragging) DragStarted();
    if (!dragging && _wasDragging) DragEnded();
    // Remembering last frame's state makes each start and end fire once, not on every frame of the
    // drag.
    _wasDragging = dragging;
}

void HideScrollbar::OnDestroy() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik
