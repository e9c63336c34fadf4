/*
 * Turns a fill amount into one of an atlas's frames and puts that frame on a sprite renderer. The
 * amount is stored even if the renderer or frames are missing, but is drawn only by a
 * SetFillAmount call made once both are set.
 */
#include "table/SpriteFill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/image/Sprite.h"
#include "engine/render/WorldRenderers.h"

namespace zavik {

void SpriteFill::SetFillAmount(float fill) {
    _fillAmount = std::clamp(fill, 0.0f, 1.0f);
    ShowFrame();
}

engine::Color SpriteFill::color() const {
    engine::SpriteRenderer* renderer = Renderer.Get();
    return renderer ? renderer->color : engine::Color::white();
}

void SpriteFill::SetColor(engine::Color color) {
    if (engine::SpriteRenderer* renderer = Renderer.Get()) renderer->color = color;
}

void SpriteFill::ShowFrame() {
    engine::SpriteRenderer* renderer = Renderer.Get();
    if (!renderer || !Frames || Frames->spriteCount() == 0) return;
    const int last = Frames->spriteCount() - 1;
    // Rounds to the nearest frame: with 33 frames, 0.5 gives frame 16.
    const int frame = static_cast<int>(std::lround(_fillAmount * static_cast<float>(last)));
    renderer->sprite = Frames->sprites()[static_cast<std::size_t>(std::clamp(frame, 0, last))];
}

}  // namespace zavik
