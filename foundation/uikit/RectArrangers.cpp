/*
 * Keeps rectangles laid out by polling instead of by change events. All three behaviours run the
 * same cycle: Distribute reads the sizes, arranges and stores what it read, and a repeating Check
 * calls it again once a live size differs from the stored one. The stored sizes are the only
 * memory between ticks. A change of the container's own size, or of a limit such as MaxWidth, does
 * not trigger a new arrangement by itself.
 */
#include "foundation/uikit/RectArrangers.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {
// An absolute tolerance. From 128 units up, neighbouring floats lie further apart than this, so
// there any change at all counts.
constexpr float kSame = 0.00001f;
bool Differs(float a, float b) {
    return a - b > kSame || b - a > kSame;
}
}  // namespace

// --- DistributeEvenly ---

void DistributeEvenly::Awake() {
    // The timer names Check by string, so the name registered here and the ones in OnEnable and
    // OnDisable must stay equal.
    ENGINE_REGISTER_INVOKE(Check);
}

void DistributeEvenly::OnEnable() {
    Distribute();
    InvokeRepeating("Check", kCheckPeriod, kCheckPeriod);
}

void DistributeEvenly::OnDisable() {
    if (uikit::ShouldCleanUp()) CancelInvoke("Check");
}

void DistributeEvenly::Distribute() {
    engine::RectTransform* container = Container.Get();
    if (!container) return;
    const float width = container->Size().x;
    ItemsWidths.assign(Items.size(), 0);
    float total = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        ItemsWidths[i] = Items[i] ? Items[i]->Size().x : 0;
        total += ItemsWidths[i];
    }
    // n items have n + 1 gaps, which also keeps the divisor above zero for an empty list. Width
    // 300 with items of 50 and 100 gives a gap of 50 and item centres at -75 and 50.
    const float gap = (width - total) / static_cast<float>(Items.size() + 1);
    float edge = -width / 2;  // the previous item's right edge, from the container's left edge
    for (size_t i = 0; i < Items.size(); ++i) {
        const float left = edge + gap;
        // A null item is not placed, yet it still takes up a gap with width 0.
        if (engine::RectTransform* item = Items[i].Get())
            item->SetAnchoredPosition({left + ItemsWidths[i] / 2, item->anchoredPosition().y});
        edge = left + ItemsWidths[i];
    }
}

void DistributeEvenly::Check() {
    // Besides noticing added or removed items, this keeps the index into ItemsWidths below in
    // range.
    if (ItemsWidths.size() != Items.size()) {
        Distribute();
        return;
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        const float width = Items[i] ? Items[i]->Size().x : 0;
        if (Differs(width, ItemsWidths[i])) {
            Distribute();
            return;
        }
    }
}

// --- IncSizeDependsOnText ---

void IncSizeDependsOnText::Awake() {
    ENGINE_REGISTER_INVOKE(Check);
}

void IncSizeDependsOnText::OnEnable() {
    Distribute();
    InvokeRepeating("Check", kCheckPeriod, kCheckPeriod);
}

void IncSizeDependsOnText::OnDisable() {
    if (uikit::ShouldCleanUp()) CancelInvoke("Check");
}

void IncSizeDependsOnText::Distribute() {
    engine::RectTransform* container = Container.Get();
    engine::RectTransform* text = TextRect.Get();
    if (!container || !text) return;
    const float height = text->Size().y;
    // With the defaults, a text 100 high gives 434 + 100 - 64 = 470, and one 40 high stays at 434.
    container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                         std::max(MinHeight, MinHeight + height - BaseTextHeight));
    // Stored after the resize, so if the container was missing, the old value remains and later
    // checks try again.
    _textRectHeight = height;
}

void IncSizeDependsOnText::Check() {
    if (engine::RectTransform* text = TextRect.Get(); text && Differs(text->Size().y, _textRectHeight)) Distribute();
}

// --- ReduceSizeDependsOnOtherRect ---

void ReduceSizeDependsOnOtherRect::Awake() {
    ENGINE_REGISTER_INVOKE(Check);
}

void ReduceSizeDependsOnOtherRect::OnEnable() {
    Distribute();
    InvokeRepeating("Check", kCheckPeriod, kCheckPeriod);
}

void ReduceSizeDependsOnOtherRect::OnDisable() {
    if (uikit::ShouldCleanUp()) CancelInvoke("Check");
}

void ReduceSizeDependsOnOtherRect::Distribute() {
    engine::RectTransform* container = Container.Get();
    engine::RectTransform* other = OtherRect.Get();
    if (!container || !other) return;
    const float width = other->Size().x;
    // With the defaults and another rectangle 100 wide, the container gets 459 - 8 - 100 = 351.
    container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, MaxWidth - Space - width);
    _otherRectWidth = width;
}

void ReduceSizeDependsOnOtherRect::Check() {
    if (engine::RectTransform* other = OtherRect.Get(); other && Differs(other->Size().x, _otherRectWidth))
        Distribute();
}

}  // namespace zavik
