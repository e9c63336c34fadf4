// How a popup comes into view and leaves it. The base does nothing; WarningPopupAnim fades a dark
// backdrop in and scales the content up from 0.8, FromCellPopupAnim grows the popup out of the
// list cell or button that was tapped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace zavik {

class PopupAnim : public engine::Behaviour {
public:
    virtual void Show() {}
    virtual void Hide() {}
    virtual void HideImmediately() {}
    virtual void ShowImmediately() {}
};

class WarningPopupAnim : public PopupAnim {
public:
    engine::Ref<engine::Image> Blackout;
    engine::Ref<engine::RectTransform> ContentRect;
    engine::Ref<engine::CanvasGroup> ContentGroup;

    float _duration = 0.25f;
    float _durationHide = 0.2f;
    float _delayHide = 0.0f;
    float _alpha = 0.77f;

    void Show() override;
    void Hide() override;
    void HideImmediately() override;
    void ShowImmediately() override;

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    void SetShown(bool shown);
    engine::Sequence _sequence;
};

class FromCellPopupAnim : public PopupAnim {
public:
    engine::Ref<engine::Image> Blackout;
    engine::Ref<engine::RectTransform> FakeBackgroundRect;
    engine::Ref<engine::CanvasGroup> FakeBackgroundGroup;
    engine::Ref<engine::CanvasGroup> ContainerGroup;
    engine::Ref<engine::RectTransform> SourceRect;
    engine::Ref<engine::RectTransform> DestinationRect;
    engine::Ease EaseType = engine::Ease::InOutCubic;
    float _shift = 0.0f;
    float _shift2 = 0.0f;
    float _timeScale = 1.0f;

    // Grows the popup out of `sourceRect` (a cell or button of any canvas).
    void Show(engine::RectTransform* sourceRect);
    void Show() override;
    void Hide() override;
    void HideImmediately() override;

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
