// The scene's one store of currency pictures: nine sprites, coins, chips and gems in the original,
// shadow and glow looks. SetIcon puts one into an image at its native size; a currency other than
// the three leaves the image without a picture. The first store of a scene is the Instance; a
// later one destroys itself.
#pragma once

#include <memory>

#include "economy/VirtualCurrencyIconType.h"
#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"

namespace engine {
struct Sprite;
class Image;
}  // namespace engine

namespace zavik {

class CurrencyIconsStorage : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyIconsStorage"; }

    static CurrencyIconsStorage* Instance();

    std::shared_ptr<engine::Sprite> CoinOriginal, CoinShadow, CoinGlow;
    std::shared_ptr<engine::Sprite> ChipOriginal, ChipShadow, ChipGlow;
    std::shared_ptr<engine::Sprite> GemOriginal, GemShadow, GemGlow;

    // Takes the nine pictures our art draws.
    void UseGeneratedIcons();

    // Shadow for 1, glow for 2 and any other type; nothing for an unknown currency.
    std::shared_ptr<engine::Sprite> GetSprite(VirtualCurrency currency, VirtualCurrencyIconType iconType) const;
    void SetIcon(engine::Image* image, VirtualCurrency currency, VirtualCurrencyIconType iconType) const;

    void Awake() override;
};

}  // namespace zavik
