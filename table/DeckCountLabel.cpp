/*
 * Paints the text onto one texture that is created on first need and reused for later texts; an
 * empty text only disables the renderer.
 */
#include "table/DeckCountLabel.h"

#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/WorldRenderers.h"

namespace zavik {

void DeckCountLabel::SetText(std::string text) {
    // The texture test lets the first text through even if it equals the stored one, since nothing
    // has been painted yet.
    if (text == _text && _texture) return;
    _text = std::move(text);
    engine::SpriteRenderer* renderer = Renderer.Get();
    if (!renderer) return;
    if (_text.empty()) {
        renderer->SetEnabled(false);
        return;
    }
    if (!_texture) {
        _texture = engine::Texture::Create(kWidth, kHeight, "deck count");
        renderer->sprite = engine::Sprite::Create(_texture, "deck count");
    }
    // The texture still holds the previous number, so it is wiped to transparent before the plate
    // and the new digits are drawn.
    _texture->Fill(0x00000000);
    engine::Painter painter(*_texture);
    painter.FillRoundedRect(4, 6, kWidth - 8, kHeight - 12, 14, 0x0a1f14c0);
    painter.DrawTextCentered(_text, kWidth * 0.5f, kHeight * 0.5f, FontSize, Colour, true);
    _texture->MarkChanged();
    renderer->SetEnabled(true);
}

}  // namespace zavik
