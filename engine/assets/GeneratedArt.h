#pragma once
// The pictures the client ships, drawn by our own code when first asked for and kept for the
// run: nine-sliced panels and buttons, circles, avatars with initials, currency and control icons,
// suit signs, and a built-in card deck atlas whose sprites are named by card code
// ("rank_A suit_S"; "rank_I suit_I" is the back), the same naming downloaded deck packs use.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class SpriteAtlas;

enum class IconKind { Coin, Chip, Gem, Close, Check, Star, Arrow, Lock };

class GeneratedArt {
public:
    // A 4 x 4 white square for flat-colour images.
    static std::shared_ptr<Sprite> White();
    // Rounded panel, nine-sliced (borders = radius + 2).
    static std::shared_ptr<Sprite> Panel(float radius, uint32_t fill = 0xffffffff, uint32_t border = 0,
                                         float borderWidth = 0);
    // Button body with a top-lit gradient of `rgba`, nine-sliced.
    static std::shared_ptr<Sprite> ButtonBody(uint32_t rgba, float radius = 24);
    static std::shared_ptr<Sprite> Circle(int diameter, uint32_t rgba = 0xffffffff);
    // A round avatar: a colour chosen from the name and its first letter. The name is only drawn,
    // never interpreted.
    static std::shared_ptr<Sprite> Avatar(const std::string& name, int diameter = 128);
    static std::shared_ptr<Sprite> Icon(IconKind kind, int size = 96);
    // Suit by the card numbering: 1 hearts, 2 diamonds, 3 clubs, 4 spades.
    static std::shared_ptr<Sprite> SuitSign(int suit, int size = 96);
    // Faces of ranks 2..A in four suits and the back, 180 x 265 each.
    static std::shared_ptr<SpriteAtlas> DeckAtlas();

    // Forgets everything drawn (tests).
    static void ClearCache();
};

}  // namespace engine
