// The sheet animation of the room sheets (create and join): the tab's card grows from its own size
// to cover the screen while the sheet's background fades in, then the content fades in; hiding
// plays it back. When a show starts, every component on the sheet's own object that implements
// ISheetOpenReceiver gets OnOpen; a sheet without one simply opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace zavik {

// Told each time its sheet starts opening.
struct ISheetOpenReceiver {
    virtual ~ISheetOpenReceiver() = default;
    virtual void OnOpen() = 0;
};

class CreateRoomAnimation : public engine::Behaviour {
public:
    // The card size the sheet grows from and shrinks back to.
    static constexpr float kCardWidth = 676;
    static constexpr float kCardHeight = 1030.4f;

    engine::Ref<engine::RectTransform> BackgroundTab;
    engine::Ref<engine::CanvasGroup> BackgroundGroup;
    engine::Ref<engine::CanvasGroup> ContentGroup;
    engine::Ref<engine::RectTransform> Canvas;

    float _step = 0.6f;

    void Show();
    void Hide();
    void HideImmediately();
    bool IsOpened() const { return _isOpened; }

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    void SendOpen();

    bool _isOpened = false;
    engine::Sequence _sequence;
};

}  // namespace zavik
