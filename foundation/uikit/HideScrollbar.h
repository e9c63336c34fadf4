// A scroll handle that shows only while the list is dragged: it fades in to MaxAlpha when a drag
// starts, and when the drag ends it stays one second in all (fading to MaxAlpha, then waiting
// 1 - Duration) before fading out over Duration.
//
// It takes the drag's start and end as drag events, or, when ScrollRect is set (the handle's
// list catches the drag events itself), from the list's dragging state each frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class ScrollRect;
}  // namespace engine

namespace zavik {

class HideScrollbar : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    engine::Ref<engine::Image> Handle;
    float Duration = 0.3f;
    float MaxAlpha = 0.75f;
    engine::Ref<engine::ScrollRect> ScrollRect;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void DragStarted();
    void DragEnded();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Kills the running sequence and starts one that fades the handle in; the handle, or null
    // (and no sequence) when there is none.
    engine::Image* StartFadeIn();

    engine::Sequence _sequence;
    bool _wasDragging = false;
};

}  // namespace zavik
