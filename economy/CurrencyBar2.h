// The menus' balance strip: coins, chips and gems counters and a store button. A tap on a counter
// slides its overlay twin to the top centre, shows the exact balance for two seconds and slides it
// back; a reward fly-in parks the overlay at the top centre, counts it from the old balance to the
// new one while currency particles fly in, and writes the new value into the bar at 2.65 s. The
// bar follows the currency manager's change events, except those that ask it to keep its labels,
// and shows the balances of the cached profile when it is enabled and whenever the own profile
// is fetched again (the first sign-in's balance refreshes arrive before any profile is cached,
// and are dropped).
#pragma once

#include "economy/FlyCoinArgs.h"
#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace zavik {

class CurrencyCounter;
class UserRating;

class CurrencyBar2 : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyBar2"; }
    static constexpr float kHideDelay = 2.0f;
    static constexpr float kFlyInLabelsAt = 2.65f;

    engine::Ref<engine::Text> CoinsText, ChipsText, GemsText;
    engine::Ref<engine::Text> CoinsAnimText, ChipsAnimText, GemsAnimText;
    engine::Ref<engine::RectTransform> CoinsRect, ChipsRect, GemsRect;
    engine::Ref<engine::RectTransform> CoinsAnimRect, ChipsAnimRect, GemsAnimRect;
    engine::Ref<engine::CanvasGroup> CoinsGroup, ChipsGroup, GemsGroup, ShopGroup;
    engine::Ref<engine::CanvasGroup> CoinsAnimGroup, ChipsAnimGroup, GemsAnimGroup;
    engine::Ref<CurrencyCounter> CoinsCounter, ChipsCounter, GemsCounter;

    void CoinsChanged(int value, bool updateVisible);
    void ChipsChanged(int value, bool updateVisible);
    void GemsChanged(int value, bool updateVisible);

    void SwitchCoins();
    void SwitchChips();
    void SwitchGems();
    void ShowCoins();
    void ShowChips();
    void ShowGems();
    void HideCoins();
    void HideChips();
    void HideGems();

    void ShowForFlyingCoins(int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount);
    void ShowForFlyingChips(int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount);
    void ShowForFlyingGems(int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount);

    void KillAnimations();
    // Opens the store on the coins page.
    void OpenShop();

    bool IsOpened(VirtualCurrency currency) const;
    int Value(VirtualCurrency currency) const;
    bool IsAnimating() const { return _sequence.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        engine::Text* text;
        engine::Text* animText;
        engine::RectTransform* rect;
        engine::RectTransform* animRect;
        engine::CanvasGroup* group;
        engine::CanvasGroup* animGroup;
        CurrencyCounter* counter;
        int* value;
        bool* opened;
    };
    Slot SlotOf(VirtualCurrency currency);
    void Changed(VirtualCurrency currency, int value, bool updateVisible);
    void Switch(VirtualCurrency currency);
    void Show(VirtualCurrency currency);
    void Hide(VirtualCurrency currency);
    void ShowForFlying(VirtualCurrency currency, int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount);
    void BeginAnimation();
    void SetInput(bool coins, bool chips, bool gems, bool shop);
    void PutHome(VirtualCurrency currency);
    void ShowProfile(const UserRating& profile);

    int _coins = 0, _chips = 0, _gems = 0;
    bool _isCoinsOpened = false, _isChipsOpened = false, _isGemsOpened = false;
    engine::Sequence _sequence;
    engine::Connection _coinsListener, _chipsListener, _gemsListener, _profileListener;
};

}  // namespace zavik
