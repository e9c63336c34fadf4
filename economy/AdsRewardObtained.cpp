/*
 * Turns a granted advert reward into a popup and then a counted fly-in. Show keeps the amount and
 * currency from the popup's payload; Hide reads the cached balance, starts the currency bar's
 * fly-in and closes the popup a little later. StoreBalances has to run before Hide, because the
 * cached profile is where Hide takes the end value from.
 */
#include "economy/AdsRewardObtained.h"

#include <string>

#include "economy/CurrencyBar2.h"
#include "economy/records/AdsRewardDTO.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void AdsRewardObtained::Awake() {
    RegisterInvoke("HidePopup", [this] { HidePopup(); });
}

void AdsRewardObtained::BindTo(SimplePopup* popup) {
    if (!popup) return;
    _showConnection = popup->OnShow.Subscribe([this](const std::any& info) { Show(info); });
}

// Sets coins and chips only. The edits are made on a local profile, so the write back at the end
// is what stores them; without preferences or a cached profile nothing is written.
void AdsRewardObtained::StoreBalances(const AdsRewardDTO& reward) {
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences) return;
    std::optional<UserRating> profile = preferences->UserRating();
    if (!profile) return;
    profile->SetCoins(reward.Coins);
    profile->SetChips(reward.Chips);
    preferences->SetUserRating(profile);
}

void AdsRewardObtained::Show(const std::any& info) {
    PopupAdsRewardObtainedArgs args;
    // The pointer form of any_cast gives null for another payload type instead of throwing, so the
    // defaults, 0 coins, are shown.
    if (const auto* given = std::any_cast<PopupAdsRewardObtainedArgs>(&info)) args = *given;
    if (engine::Text* amount = Amount.Get()) amount->SetText(std::to_string(args.Amount));
    _currencyType = args.CurrencyType;
    _currencyAmount = args.Amount;
    _isShown = true;
    if (engine::Image* image = CurrencyImage.Get())
        image->SetSprite(args.CurrencyType == VirtualCurrency::chips ? ChipsSprite : CoinsSprite);
}

void AdsRewardObtained::Hide() {
    if (!_isShown) return;
    _isShown = false;
    int balance = 0;
    if (GamePreferences* preferences = Managers::Preferences())
        if (std::optional<UserRating> profile = preferences->UserRating())
            balance = _currencyType == VirtualCurrency::chips ? profile->Chips() : profile->Coins();
    // With 1250 cached and 50 granted, the bar counts from 1200 to 1250.
    if (CurrencyBar2* bar = CurrencyBar.Get()) {
        FlyCoinArgs args;
        args.RootRect = FlyAnimationsRoot;
        args.SourceRect = FlyCurrencySource;
        args.DestinationRect = _currencyType == VirtualCurrency::chips ? FlyChipsDestination : FlyCoinsDestination;
        args.Length = 180;
        args.LengthRange = 60;
        args.Width = 180;
        args.TimeScale = 2.2f;
        args.Scale = 1.0f;
        args.UseSourceParent = false;
        args.Currency = _currencyType;
        args.Delay = 0;
        if (_currencyType == VirtualCurrency::chips)
            bar->ShowForFlyingChips(balance - _currencyAmount, balance, args, kFlyCount);
        else
            bar->ShowForFlyingCoins(balance - _currencyAmount, balance, args, kFlyCount);
    }
    // The popup stays up for the start of the fly-in, which the bar launches 0.4 s into its
    // sequence, and it closes even when there is no bar.
    Invoke("HidePopup", 1.1f);
}

void AdsRewardObtained::HidePopup() {
    if (PopupController* popups = PopupController::Instance()) popups->HidePopup(PopupType::AdsRewardObtained);
}

}  // namespace zavik
