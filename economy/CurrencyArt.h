// The currencies' pictures as the economy names them: the icon of each currency in each look, and
// the atlas of 60 turning frames per currency that flying sprites play ("coins_rot_v07",
// "chips_rotation_v_00007", "gems anim v1007" for frame 7). A currency outside coins, chips and
// gems has no picture, no atlas and no frame names.
#pragma once

#include <memory>
#include <string>

#include "economy/VirtualCurrencyIconType.h"
#include "economy/records/VirtualCurrency.h"

namespace engine {
struct Sprite;
class SpriteAtlas;
}  // namespace engine

namespace zavik {

struct CurrencyArt {
    static constexpr int kRotationFrames = 60;

    // Shadow for 1, glow for 2 and any other look.
    static std::shared_ptr<engine::Sprite> Icon(VirtualCurrency currency, VirtualCurrencyIconType iconType);
    static std::shared_ptr<engine::SpriteAtlas> RotationAtlas(VirtualCurrency currency);
    // The frame number is written with two digits.
    static std::string RotationFrameName(VirtualCurrency currency, int frame);
};

}  // namespace zavik
