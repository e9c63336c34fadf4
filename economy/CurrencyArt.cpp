/*
 * Maps the game's currencies onto the engine's generated art. Both picture calls turn away an
 * unknown currency before KindOf translates it. The atlas is built with RotationFrameName as its
 * naming callback, so the atlas and code that asks for a frame by name share one spelling.
 */
#include "economy/CurrencyArt.h"

#include <cstdio>

#include "engine/assets/GeneratedArt.h"
#include "engine/image/Sprite.h"

namespace zavik {

namespace {

bool Known(VirtualCurrency currency) {
    return currency == VirtualCurrency::coins || currency == VirtualCurrency::chips ||
           currency == VirtualCurrency::gems;
}

// The default branch stands for coins. Callers check Known first, since any other value would come
// out as a coin here.
engine::IconKind KindOf(VirtualCurrency currency) {
    switch (currency) {
        case VirtualCurrency::chips: return engine::IconKind::Chip;
        case VirtualCurrency::gems: return engine::IconKind::Gem;
        default: return engine::IconKind::Coin;
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> CurrencyArt::Icon(VirtualCurrency currency, VirtualCurrencyIconType iconType) {
    if (!Known(currency)) return nullptr;
    engine::IconLook look = iconType == VirtualCurrencyIconType::original ? engine::IconLook::Original
                            : iconType == VirtualCurrencyIconType::shadow ? engine::IconLook::Shadow
                                                                          : engine::IconLook::Glow;
    return engine::GeneratedArt::CurrencyIcon(KindOf(currency), look);
}

std::shared_ptr<engine::SpriteAtlas> CurrencyArt::RotationAtlas(VirtualCurrency currency) {
    if (!Known(currency)) return nullptr;
    return engine::GeneratedArt::TurnAtlas(KindOf(currency), kRotationFrames,
                                           [currency](int frame) { return RotationFrameName(currency, frame); });
}

// The digits follow a prefix that differs per currency, so frame 12 of the coins is coins_rot_v12.
// An unlisted currency gives an empty name.
std::string CurrencyArt::RotationFrameName(VirtualCurrency currency, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", frame);
    switch (currency) {
        case VirtualCurrency::coins: return std::string("coins_rot_v") + digits;
        case VirtualCurrency::chips: return std::string("chips_rotation_v_000") + digits;
        case VirtualCurrency::gems: return std::string("gems anim v10") + digits;
    }
    return {};
}

}  // namespace zavik
