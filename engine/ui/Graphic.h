#pragma once
// Base of everything a canvas draws: a colour (multiplied with the canvas-group alpha and the
// tint a selectable control applies), a raycast-target flag for pointer events, and the mesh it
// hands the renderer. Widgets only hold state; the renderer asks them for their mesh each frame.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiMesh.h"

namespace engine {

class RectTransform;

struct UiDrawContext {
    float screenHeight = 0;
    float alpha = 1;  // canvas-group alpha down the hierarchy
};

class Graphic : public Behaviour {
public:
    Graphic() = default;

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    // Set by a selectable control (colour-tint transition); multiplies the colour when drawn.
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Whether a screen point (pixels, y up) lies on this graphic's rectangle.
    virtual bool Raycast(Vec2 screenPoint) const;

    // Appends this graphic's vertices. Returns false when it draws nothing this frame.
    virtual bool BuildMesh(UiMesh& mesh, const UiDrawContext& context) = 0;

    // Preferred sizes for layout; -1: no preference.
    virtual float preferredWidth() { return -1; }
    virtual float preferredHeight() { return -1; }

    // Screen-pixel (y up) corners of the rectangle: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec2 out[4]) const;

protected:
    Color FinalColor(const UiDrawContext& context) const;

    Color _color = Color::white();
    Color _tint = Color::white();
};

}  // namespace engine
