/*
 * Show refills the countdown and wakes the object; Update turns the time left into alpha.
 */
#include "table/AutoHideImage.h"

#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"

namespace zavik {

void AutoHideImage::Show() {
    _timer = MaxTime;
    gameObject()->SetActive(true);
}

void AutoHideImage::Update() {
    // Testing before the subtraction keeps alpha from going below 0.
    if (_timer >= 0) {
        if (engine::Image* image = Image.Get())
            image->SetColor(engine::Color(1, 1, 1, MaxTime > 0 ? _timer / MaxTime : 0));
        _timer -= engine::Time().deltaTime();
        return;
    }
    gameObject()->SetActive(false);
}

}  // namespace zavik
