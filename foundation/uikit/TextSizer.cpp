/*
 * Fit compares the label's text and font and the rectangle's size with those of its last run and
 * stops when nothing changed. Otherwise it measures the text against MaxX, then resizes the
 * controlled axes to the clamped result plus padding.
 */
#include "foundation/uikit/TextSizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

namespace zavik {

engine::RectTransform* TextSizer::Rect() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

engine::Vec2 TextSizer::CurrentTextArea() const {
    auto* rect = Rect();
    return (rect ? rect->Size() : engine::Vec2()) - padding;
}

float TextSizer::MinX() const {
    return Controls(Mode::Horizontal) ? minSize.x : CurrentTextArea().x;
}

float TextSizer::MaxX() const {
    return Controls(Mode::Horizontal) ? maxSize.x : CurrentTextArea().x;
}

float TextSizer::MinY() const {
    return Controls(Mode::Vertical) ? minSize.y : CurrentTextArea().y;
}

float TextSizer::MaxY() const {
    return Controls(Mode::Vertical) ? maxSize.y : CurrentTextArea().y;
}

void TextSizer::Fit() {
    engine::Text* label = text.Get();
    engine::RectTransform* rect = Rect();
    if (!label || !rect) return;
    const engine::Vec2 size = rect->Size();
    const bool sameSize = std::fabs(size.x - lastSize.x) < 0.00001f && std::fabs(size.y - lastSize.y) < 0.00001f;
    if (label->font() == lastFont && label->text() == lastText && sameSize && !forceRefresh) return;

    lastText = label->text();
    lastFont = label->font();
    const float maxX = MaxX();
    // An infinite or negative maximum is passed as width 0.
    const engine::Vec2 preferred = label->GetPreferredValues(std::isfinite(maxX) ? std::max(maxX, 0.f) : 0.f);
    // The inner max keeps the upper limit from falling below the lower, as std::clamp requires. A
    // preferred width of 1200 with limits 0 to 1000 and padding 20 gives 1020.
    if (Controls(Mode::Horizontal))
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                        std::clamp(preferred.x, MinX(), std::max(MinX(), MaxX())) + padding.x);
    if (Controls(Mode::Vertical))
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        std::clamp(preferred.y, MinY(), std::max(MinY(), MaxY())) + padding.y);
    // Read back after the resize, so this fit's own change does not trigger another.
    lastSize = rect->Size();
    forceRefresh = false;
}

}  // namespace zavik
