// Builders of the economy's screens, drawn by our own painters: the currency bar, the economy's
// popups (coin refill 5, advert reward 32, advert bonus 33, not enough currency 34, premium
// required), the menu's advert bonus button, the store's refill and advert entries, the top
// banner's controller and the strip that stands for the banner while one is shown. A scene calls
// them with the parents it has room in.
#pragma once

#include "economy/records/VirtualCurrency.h"

namespace engine {
class GameObject;
class Transform;
class RectTransform;
}  // namespace engine

namespace zavik {

class ActiveNotificator;
class AdsRewardObtained;
class CurrencyBar2;
class CurrencyRegenItem;
class CurrencyRegenPopup;
class NotEnoughCurrencySimple;
class PopupController;
class PremiumRequaredPopup;
class RewardAdsItem;
class RewardedAdsBonus;
class SimplePopup;
class TopBannerController;

struct EconomyPopups {
    CurrencyRegenPopup* Regen = nullptr;
    SimplePopup* RewardPopup = nullptr;
    AdsRewardObtained* Reward = nullptr;
    RewardedAdsBonus* Bonus = nullptr;
    NotEnoughCurrencySimple* NotEnough = nullptr;
    PremiumRequaredPopup* Premium = nullptr;
};

class EconomyScreens {
public:
    // The balance strip filling `parent` (a rect of fixed size, such as the menu's slot for it), or
    // across its top, 100 units tall, when `parent` stretches. Without a store button of its own
    // the bar leaves the store to the screen's.
    static CurrencyBar2* BuildCurrencyBar(engine::Transform* parent, bool withShopButton = true);
    // The economy's popups under `layer` (a full-screen rectangle of the popup canvas), registered
    // with `controller`, with the scene's currency effects (sprite and particle fly-ins, icons).
    static EconomyPopups BuildPopups(engine::Transform* layer, PopupController* controller, CurrencyBar2* bar);
    // The menu's advert bonus button under `parent` (a row of menu buttons), `size` units square;
    // it opens popup 33.
    static engine::GameObject* BuildBonusButton(engine::Transform* parent, RewardedAdsBonus* bonus, float size = 150);
    // Store entries, 660 x 150, centred at y in `parent`.
    static CurrencyRegenItem* BuildRegenItem(engine::Transform* parent, VirtualCurrency currency, float y);
    static RewardAdsItem* BuildRewardAdsItem(engine::Transform* parent, VirtualCurrency currency, float y);
    // The top banner's controller over `gamePlayContent`, and the strip that marks the banner.
    static TopBannerController* BuildTopBanner(engine::Transform* parent, ActiveNotificator* gamePlayContent);
    // The strip at the top of `parent` that stands for the banner while the advert service shows one.
    static engine::GameObject* BuildBannerStrip(engine::Transform* parent);
    // The developer window's adverts: the scriptable advert service in place of the device's, whose
    // videos play as a placeholder with a 3 s countdown over everything and whose banner shows as a
    // strip. Objects live across scene loads.
    static void InstallFakeAdverts();
};

}  // namespace zavik
