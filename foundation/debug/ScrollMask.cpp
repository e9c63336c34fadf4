/*
 * Writes a log line of scroll and handle figures each time the list reports a change. Start makes
 * the subscription, and the stored connection belongs to this component.
 */
#include "foundation/debug/ScrollMask.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace zavik {

namespace {
std::string Number(float v) {
    char buffer[32];
    // %g drops trailing zeros, so 0.5 prints as "0.5", and its six significant digits fit well
    // inside the 32 bytes.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
}  // namespace

void ScrollMask::Start() {
    if (engine::ScrollRect* list = ScrollRect.Get())
        _valueChanged = list->onValueChanged.Subscribe([this](engine::Vec2) { OnValueChanged(); });
}

void ScrollMask::OnValueChanged() {
    engine::ScrollRect* list = ScrollRect.Get();
    engine::Scrollbar* bar = Scrollbar.Get();
    if (!list || !bar) return;
    engine::Vec2 handle;
    // A bar without a handle is still logged, with the default vector as its handle size.
    if (engine::RectTransform* rect = bar->handleRect.Get()) handle = rect->Size();
    engine::Log::Info("OnValueChanged: " + Number(list->verticalNormalizedPosition()) +
                      ", Scrollbar: " + Number(bar->value()) + "Scrollbar.size: " + Number(bar->size()) +
                      ", handleRect: (" + Number(handle.x) + ", " + Number(handle.y) + ")");
}

}  // namespace zavik
