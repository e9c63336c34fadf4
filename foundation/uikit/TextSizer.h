// Fits its own rectangle to the text of a label, within limits and with padding, on the width,
// the height or both. It measures again only when the text, the font or the rectangle's size
// changed since the last fit (or after Refresh).
#pragma once

#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace zavik {

class TextSizer : public engine::Behaviour {
public:
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    engine::Ref<engine::Text> text;
    engine::Vec2 padding{0, 0};
    engine::Vec2 maxSize{1000, std::numeric_limits<float>::infinity()};
    engine::Vec2 minSize{0, 0};
    Mode controlAxes = Mode::Both;

    // Limits of the text area: the min/max sizes on a controlled axis, else the rectangle's
    // current size less the padding.
    virtual float MinX() const;
    virtual float MinY() const;
    virtual float MaxX() const;
    virtual float MaxY() const;

    // Fits again in the next frame.
    virtual void Refresh() { forceRefresh = true; }

    void Update() override { Fit(); }
    // One per-frame fit (public so that a screen can fit before its first frame).
    virtual void Fit();

protected:
    bool Controls(Mode axis) const { return (static_cast<int>(controlAxes) & static_cast<int>(axis)) != 0; }
    engine::RectTransform* Rect() const;
    // The rectangle's current size less the padding: both limits on an axis not controlled.
    engine::Vec2 CurrentTextArea() const;

    std::string lastText;
    std::string lastFont;
    engine::Vec2 lastSize{-1, -1};
    bool forceRefresh = false;
};

}  // namespace zavik
