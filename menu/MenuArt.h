// The menu's own pictures, drawn by our code on first use and kept for the run: the player
// figure of seat counts, the die of seat ranges, the settings gear, the hall cup, the radio ring
// and dot of the option rows, the cloth of the menu background and the rounded-top body of a
// play-tab card.
#pragma once

#include <memory>

namespace engine {
struct Sprite;
}

namespace zavik {

class MenuArt {
public:
    static std::shared_ptr<engine::Sprite> Player(int size = 64);
    static std::shared_ptr<engine::Sprite> Dice(int size = 64);
    static std::shared_ptr<engine::Sprite> Gear(int size = 96);
    static std::shared_ptr<engine::Sprite> Cup(int size = 96);
    static std::shared_ptr<engine::Sprite> RadioRing(int size = 48);
    static std::shared_ptr<engine::Sprite> RadioDot(int size = 48);
    // A dark green cloth with a soft light in the middle, stretched over the screen.
    static std::shared_ptr<engine::Sprite> Cloth();
    // A card with rounded top corners and square bottom ones, nine-sliced.
    static std::shared_ptr<engine::Sprite> TabCard(unsigned fill, unsigned edge);
};

}  // namespace zavik
