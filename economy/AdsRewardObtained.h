// The advert reward popup (popup 32): the amount granted, and on dismissal a fly-in of it from the
// popup into the currency bar, ending at the cached balance. Bound to the popup's show event and
// to its collect control; a second dismissal before the popup closes does nothing.
#pragma once

#include <any>
#include <memory>

#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace zavik {

class AdsRewardDTO;
class CurrencyBar2;
class SimplePopup;

struct PopupAdsRewardObtainedArgs {
    int Amount = 0;
    VirtualCurrency CurrencyType = VirtualCurrency::coins;
};

class AdsRewardObtained : public engine::Behaviour {
public:
    static const char* ClassName() { return "AdsRewardObtained"; }
    static constexpr int kFlyCount = 9;

    engine::Ref<engine::Text> Amount;
    engine::Ref<engine::RectTransform> FlyCoinsDestination;
    engine::Ref<engine::RectTransform> FlyChipsDestination;
    engine::Ref<engine::RectTransform> FlyCurrencySource;
    engine::Ref<engine::RectTransform> FlyAnimationsRoot;
    engine::Ref<engine::Image> CurrencyImage;
    std::shared_ptr<engine::Sprite> CoinsSprite;
    std::shared_ptr<engine::Sprite> ChipsSprite;
    engine::Ref<CurrencyBar2> CurrencyBar;

    // Shows popup 32's events on this companion.
    void BindTo(SimplePopup* popup);

    void Show(const std::any& info);
    void Hide();
    void HidePopup();

    // Writes the balances of a granted reward into the cached profile, so that what flies in ends
    // at the server's balance.
    static void StoreBalances(const AdsRewardDTO& reward);

    bool IsShown() const { return _isShown; }

protected:
    void Awake() override;

private:
    int _currencyAmount = 0;
    VirtualCurrency _currencyType = VirtualCurrency::coins;
    bool _isShown = false;
    engine::Connection _showConnection;
};

}  // namespace zavik
