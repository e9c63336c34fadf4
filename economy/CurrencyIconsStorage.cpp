/*
 * Holds one sprite for each pairing of currency and look, and hands them out by value or straight
 * into an image. UseGeneratedIcons fills the fields from CurrencyArt; until it runs or the fields
 * are set elsewhere, GetSprite returns null. SetIcon is built on GetSprite, so both share one
 * choice of sprite.
 */
#include "economy/CurrencyIconsStorage.h"

#include "economy/CurrencyArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Image.h"

#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {

// The reference lives inside the function, so it is constructed on first use, whichever of Awake
// or Instance comes first.
engine::Ref<CurrencyIconsStorage>& TheInstance() {
    static engine::Ref<CurrencyIconsStorage> instance;
    return instance;
}

}  // namespace

CurrencyIconsStorage* CurrencyIconsStorage::Instance() {
    return TheInstance().Get();
}

void CurrencyIconsStorage::Awake() {
    uikit::ClaimFirstInstance(TheInstance(), this, "One CurrencyIconsStorage Destroyed");
}

void CurrencyIconsStorage::UseGeneratedIcons() {
    using T = VirtualCurrencyIconType;
    using C = VirtualCurrency;
    CoinOriginal = CurrencyArt::Icon(C::coins, T::original);
    CoinShadow = CurrencyArt::Icon(C::coins, T::shadow);
    CoinGlow = CurrencyArt::Icon(C::coins, T::glow);
    ChipOriginal = CurrencyArt::Icon(C::chips, T::original);
    ChipShadow = CurrencyArt::Icon(C::chips, T::shadow);
    ChipGlow = CurrencyArt::Icon(C::chips, T::glow);
    GemOriginal = CurrencyArt::Icon(C::gems, T::original);
    GemShadow = CurrencyArt::Icon(C::gems, T::shadow);
    GemGlow = CurrencyArt::Icon(C::gems, T::glow);
}

std::shared_ptr<engine::Sprite> CurrencyIconsStorage::GetSprite(VirtualCurrency currency,
                                                                VirtualCurrencyIconType iconType) const {
    // The lambda turns the look into one of three sprites, so the switch below only has to choose
    // the currency's row: chips with shadow gives ChipShadow.
    auto pick = [iconType](const std::shared_ptr<engine::Sprite>& original,
                           const std::shared_ptr<engine::Sprite>& shadow, const std::shared_ptr<engine::Sprite>& glow) {
        if (iconType == VirtualCurrencyIconType::original) return original;
        if (iconType == VirtualCurrencyIconType::shadow) return shadow;
        return glow;
    };
    switch (currency) {
        case VirtualCurrency::coins: return pick(CoinOriginal, CoinShadow, CoinGlow);
        case VirtualCurrency::chips: return pick(ChipOriginal, ChipShadow, ChipGlow);
        case VirtualCurrency::gems: return pick(GemOriginal, GemShadow, GemGlow);
    }
    // Reached only by a value outside the three named currencies, such as one cast from an
    // integer.
    return nullptr;
}

void CurrencyIconsStorage::SetIcon(engine::Image* image, VirtualCurrency currency,
                                   VirtualCurrencyIconType iconType) const {
    if (!image) return;
    std::shared_ptr<engine::Sprite> sprite = GetSprite(currency, iconType);
    // A null sprite is passed on too, so a picture set earlier does not stay under the wrong
    // currency.
    image->SetSprite(sprite);
    // The native size comes from the sprite, so without one the image keeps its present size.
    if (sprite) image->SetNativeSize();
}

}  // namespace zavik
