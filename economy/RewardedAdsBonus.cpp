/*
 * Keeps the menu's advert button in step with the server's allowance and with whether an advert is
 * loaded, and runs the advert and claim behind it. GetState and a successful claim both store the
 * new allowance in _reward, then call SetState to draw it and CheckTimer to plan the next request.
 * SetState also runs on a repeating timer, using whatever _reward holds. _busy spans the advert
 * and the claim, while _claiming marks just the claim.
 */
#include "economy/RewardedAdsBonus.h"

#include <chrono>
#include <string>

#include "account/AuthController.h"
#include "backend/HttpController.h"
#include "economy/AdsMediationManager.h"
#include "economy/AdsRewardObtained.h"
#include "economy/CurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

// The delayed calls find their methods by these names, so a name must match the one given to
// Invoke, InvokeRepeating or CancelInvoke.
void RewardedAdsBonus::Awake() {
    RegisterInvoke("SetState", [this] { SetState(); });
    RegisterInvoke("Timeout", [this] { Timeout(); });
    RegisterInvoke("GetState", [this] { GetState(); });
}

void RewardedAdsBonus::Start() {
    if (AuthController* auth = Managers::Auth())
        _passedAuthorization =
            auth->SubscribePassedAuthorization([this](const HttpResponseResult& r) { PassedAuthorization(r); });
    // An advert can become ready or run out without any call reaching this class, so the button is
    // re-evaluated on a timer.
    InvokeRepeating("SetState", kStateInterval, kStateInterval);
}

void RewardedAdsBonus::PassedAuthorization(const HttpResponseResult&) {
    // On the next frame, once a refreshed session is stored.
    Invoke("GetState", 0);
}

void RewardedAdsBonus::GetState() {
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<RewardedAdsBonus> self(this);
    http->GetAdsReward([self](const HttpResponseResult& result, const std::optional<AdsRewardDTO>& reward) {
        RewardedAdsBonus* bonus = self.Get();
        // A failed reply changes nothing: the old allowance stays in use and a pending Timeout is
        // kept.
        if (!bonus || !result.Success || !reward) return;
        bonus->_reward = reward;
        bonus->SetState();
        bonus->CheckTimer();
    });
}

// Hides the button unless there is an allowance with adverts left and one is loaded. The group's
// spacing follows the allowance alone, so a missing advert leaves it as it was.
void RewardedAdsBonus::SetState() {
    engine::GameObject* button = MenuButton.Get();
    AdsMediationManager* ads = Managers::Ads();
    if (!_reward || !ads || !ads->IsReadyRewarded()) {
        if (button) button->SetActive(false);
        return;
    }
    if (engine::Text* value = ValueText.Get()) value->SetText("+" + std::to_string(_reward->AdsRewardValueCoins));
    engine::HorizontalLayoutGroup* group = MenuButtonsGroup.Get();
    if (_reward->AdsRewardCounter <= 0) {
        if (button) button->SetActive(false);
        if (group) group->spacing = kSpacingHidden;
        return;
    }
    if (button) button->SetActive(true);
    if (group) group->spacing = kSpacingShown;
    engine::GameObject* marker = RedMarker.Get();
    if (!marker) return;
    GamePreferences* preferences = Managers::Preferences();
    std::optional<UserRating> profile = preferences ? preferences->UserRating() : std::nullopt;
    // Without a profile there is no balance to judge, so the marker is off even if the timer asked
    // for it. Otherwise the timer's flag wins over the balance: 299 coins show the marker, 300 do
    // not.
    if (!profile)
        marker->SetActive(false);
    else if (_showMarkerByTimer)
        marker->SetActive(true);
    else
        marker->SetActive(profile->Coins() < kMarkerBelowCoins);
}

// Cancelling first leaves at most one Timeout pending, however often the allowance is refreshed.
// With a 4-hour recharge and a last reward 3 hours ago, 3600 seconds remain and the call is set
// for 3605. If the recharge has already passed, no call is planned.
void RewardedAdsBonus::CheckTimer() {
    CancelInvoke("Timeout");
    if (!_reward || _reward->AdsRewardCounter > 0) return;
    const auto recharge = std::chrono::hours(_reward->AdsRewardRecharge);
    const auto remaining = recharge - (engine::Time().UtcNow() - _reward->AdsRewardLast);
    const double seconds = std::chrono::duration<double>(remaining).count();
    if (seconds > 0) Invoke("Timeout", static_cast<float>(seconds + 5));
}

void RewardedAdsBonus::Timeout() {
    // Set before the request, because the SetState run by its reply reads the flag. It stays set
    // until the next accepted tap on the button.
    _showMarkerByTimer = true;
    GetState();
}

// The open flag keeps Show and Hide paired, so the base class sees one Hide for each Show.
void RewardedAdsBonus::Show(const std::any& args) {
    if (_isOpen) return;
    _isOpen = true;
    SimplePopup::Show(args);
}

void RewardedAdsBonus::Hide() {
    // The advert's answers may close the popup more than once; it is counted closed once.
    if (!_isOpen) return;
    _isOpen = false;
    SimplePopup::Hide();
}

void RewardedAdsBonus::ObtainCurrency() {
    if (_busy) return;
    _showMarkerByTimer = false;
    // Raised before the advert starts, so that an answer given during the call can still lower it.
    _busy = true;
    AdsMediationManager* ads = Managers::Ads();
    if (!ads) {
        _busy = false;
        return;
    }
    engine::Ref<RewardedAdsBonus> self(this);
    ads->ShowRewardedAd([self](bool success) {
        if (RewardedAdsBonus* bonus = self.Get()) bonus->OnAdvertFinished(success);
    });
}

// A close without a reward shuts the popup and frees the button, unless a claim is already on its
// way. A success that follows such a close takes the button back until the server replies.
void RewardedAdsBonus::OnAdvertFinished(bool success) {
    engine::Log::Info(std::string("RewardedAdsBonus ObtainCurrency success: ") + (success ? "True" : "False"));
    if (!success) {
        Hide();
        // A claim already sent keeps the button busy until its reply.
        if (!_claiming) _busy = false;
        return;
    }
    HttpController* http = Managers::Http();
    if (!http) {
        _busy = false;
        return;
    }
    _busy = true;  // also when a close came first: the claim holds the control until its reply
    _claiming = true;
    engine::Ref<RewardedAdsBonus> self(this);
    http->ObtainAdsReward(
        VirtualCurrency::coins, [self](const HttpResponseResult& result, const std::optional<AdsRewardDTO>& reward) {
            RewardedAdsBonus* bonus = self.Get();
            if (!bonus) return;
            // Released before the result is tested, so a refused claim does not block later taps.
            bonus->_busy = false;
            bonus->_claiming = false;
            if (!result.Success || !reward) return;
            // The offer closes and the balances are stored before the result popup opens, so what
            // that popup finds in store is already up to date.
            bonus->Hide();
            AdsRewardObtained::StoreBalances(*reward);
            if (PopupController* popups = PopupController::Instance())
                popups->ShowPopup(PopupType::AdsRewardObtained,
                                  PopupAdsRewardObtainedArgs{reward->CoinsDiff, VirtualCurrency::coins});
            bonus->_reward = reward;
            bonus->SetState();
            // If this claim used the last advert, this plans the request that follows the
            // recharge.
            bonus->CheckTimer();
            if (CurrencyManager* currency = Managers::Currency()) currency->RewardAdsShowed();
        });
}

}  // namespace zavik
