/*
 * Moves a sprite's alpha a little each frame, up or down depending on IsActive, and clamps it
 * between 0 and MaxAplha. At the default values a full fade takes 0.4 / 3, about 0.13 seconds.
 */
#include "table/SpriteHighlight.h"

#include <algorithm>

#include "engine/render/WorldRenderers.h"
#include "engine/time/Clock.h"

namespace zavik {

void SpriteHighlight::SetActive(bool active) {
    // Only switching on touches the renderer; when switching off it stays enabled so that Update
    // can show the fade.
    if (active)
        if (engine::SpriteRenderer* sprite = Sprite.Get()) sprite->SetEnabled(true);
    IsActive = active;
}

void SpriteHighlight::SetDefaultState() {
    IsActive = false;
    _lastHighlightAlpha = 0;
    if (engine::SpriteRenderer* sprite = Sprite.Get()) {
        sprite->SetEnabled(false);
        sprite->color.a = 0;
    }
}

void SpriteHighlight::Update() {
    engine::SpriteRenderer* sprite = Sprite.Get();
    if (!sprite) return;
    _highlightAlpha += engine::Time().deltaTime() * Speed * (IsActive ? 1.0f : -1.0f);
    _highlightAlpha = std::clamp(_highlightAlpha, 0.0f, MaxAplha);
    if (_highlightAlpha != _lastHighlightAlpha) {
        sprite->color.a = _highlightAlpha;
        _lastHighlightAlpha = _highlightAlpha;
    } else if (_highlightAlpha <= 0.01f) {
        sprite->SetEnabled(false);
    }
}

}  // namespace zavik
