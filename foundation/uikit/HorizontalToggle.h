// A two-state pill pressed by pointer: pressing stretches the knob over the whole pill; releasing
// slides it to the other state's half, cross-fading the two state images and the two content
// groups, and hands interactivity to the group of the new state at the end. Every step is
// in-out cubic over 0.2 s and cuts the one before, starting from wherever the knob is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace zavik {

class HorizontalToggle : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    static constexpr float kPressedWidth = 172;
    static constexpr float kStateWidth = 88;
    static constexpr float kHeight = 56;
    static constexpr float kStateX = 44;

    engine::Ref<engine::RectTransform> Toggle;  // the knob
    float Shift = 0;
    engine::Ref<engine::Image> ToggleImage1;
    engine::Ref<engine::Image> ToggleImage2;
    engine::Ref<engine::CanvasGroup> ToggleGroup1;
    engine::Ref<engine::CanvasGroup> ToggleGroup2;

    // true: the next release goes to state 2.
    bool isOn() const { return _isOn; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    // Builds the paused, kept sequence of a state-1-to-state-2 slide by Shift (not played).
    void Setup();
    void SequenceToPressed();
    void SequenceToState1();
    void SequenceToState2();

    const engine::Sequence& sequence() const { return _sequence; }

    void OnDestroy() override;

private:
    void ToState(bool second);
    bool _isOn = true;
    float _duration = 0.2f;
    engine::Sequence _sequence;
};

}  // namespace zavik
