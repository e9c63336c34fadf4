#pragma once
// The root of a canvas UI tree, laid out for the portrait reference of 750 x 1334 units and
// scaled to the screen: the scale is the smaller of width / 750 and height / 1334, so the whole
// reference always fits and the longer side gains canvas units. The canvas's own rectangle is
// placed so that world coordinates of everything under it are screen pixels (origin bottom-left).
// Canvases draw above the world camera, in ascending sortingOrder, then in the order they were
// enabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
public:
    // Every canvas here is a screen-space overlay (the table's canvases too), so code that compares
    // the render modes of two canvases finds them equal and converts nothing; world objects meet
    // canvas positions through Camera::ScreenToWorldPoint / WorldToScreenPoint.
    enum class RenderMode { ScreenSpaceOverlay };
    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }

    static constexpr float kReferenceWidth = 750;
    static constexpr float kReferenceHeight = 1334;

    Canvas() = default;

    int sortingOrder = 0;
    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};

    float scaleFactor() const { return _scaleFactor; }
    // Size of the canvas in canvas units.
    Vec2 size() const { return _size; }
    RectTransform* rectTransform() const;

    // Fits the root rectangle to the current screen (done every frame before layout and drawing).
    void FitToScreen();

    // False for a canvas inside another: it is drawn and laid out as part of its parent's tree.
    bool isRootCanvas() const;

    // Enabled root canvases in drawing order.
    static const std::vector<Canvas*>& ActiveCanvases();
    // Fits every canvas and runs the layout pass now (the frame loop does this before drawing and
    // before pointer events are routed).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1;
    Vec2 _size{kReferenceWidth, kReferenceHeight};
    int _enableSerial = 0;
};

}  // namespace engine
