#pragma once
// A value between a minimum and a maximum set by pressing or dragging along its handle area; it
// stretches its fill rectangle and places its handle by the normalised value. The scroll bar is
// the same idea for a scroll view: a value 0..1 and a handle whose length is `size`.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Slider() = default;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnEnable() override { UpdateVisuals(); }

    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    void UpdateFromPointer(Vec2 screen);
    float _value = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Scrollbar() = default;

    Ref<RectTransform> handleRect;
    Direction direction = Direction::BottomToTop;
    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return _size; }
    void SetSize(float s);
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override { UpdateVisuals(); }
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float _value = 0;
    float _size = 0.2f;
    Vec2 _offset;
};

}  // namespace engine
