/*
 * Moves an image's alpha up or down each frame according to the list's scrolling speed.
 */
#include "foundation/uikit/ScrollBgAlpha.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace zavik {

void ScrollBgAlpha::Update() {
    engine::ScrollRect* list = ScrollRect.Get();
    const bool fast = list && std::fabs(list->velocity().y) > VelocityTrashhold;
    const float step = Speed * engine::Time().deltaTime();
    // The alpha starts at 0, so the first update already lifts it to at least MinAlpha.
    _currentAlpha = std::clamp(_currentAlpha + (fast ? step : -step), MinAlpha, MaxAplha);
    if (engine::Image* image = Image.Get()) image->SetAlpha(_currentAlpha);
}

}  // namespace zavik
