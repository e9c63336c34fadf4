// The number of cards left in the deck, drawn in the world beside the pile: a small picture of
// the text that is redrawn only when the text changes. An empty text shows nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace zavik {

class DeckCountLabel : public engine::Behaviour {
public:
    static const char* ClassName() { return "DeckCountLabel"; }
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 56;

    DeckCountLabel() = default;

    engine::Ref<engine::SpriteRenderer> Renderer;
    float FontSize = 34;
    std::uint32_t Colour = 0xf5e6b8ff;

    const std::string& text() const { return _text; }
    void SetText(std::string text);

private:
    std::string _text;
    std::shared_ptr<engine::Texture> _texture;
};

}  // namespace zavik
