/*
 * Shows one advert offer and turns a watched advert into a server claim. The allowance from the
 * server is kept in _reward, and SetReward draws the whole entry from it; enabling the entry or
 * the end of the countdown fetches it anew. A tap runs the advert first and the claim second, and
 * the claim's reply replaces _reward. Replies and advert answers arrive later through a Ref, which
 * is tested because the entry may be gone by then.
 */
#include "economy/RewardAdsItem.h"

#include <algorithm>
#include <string>

#include "backend/HttpController.h"
#include "economy/AdsMediationManager.h"
#include "economy/AdsRewardObtained.h"
#include "economy/CurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/services/Managers.h"
#include "foundation/uikit/SimpleTextTimer.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

// With a 4-hour recharge and a last reward 3 hours ago this gives 1 hour; at 2 seconds left, or
// when the recharge has already passed, it gives 5 seconds.
std::chrono::milliseconds RewardAdsItem::TimeToRecharge(const AdsRewardDTO& reward,
                                                        std::chrono::system_clock::time_point now) {
    const auto left = std::chrono::hours(reward.AdsRewardRecharge) - (now - reward.AdsRewardLast);
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(left),
                    std::chrono::duration_cast<std::chrono::milliseconds>(kMinimumWait));
}

void RewardAdsItem::Start() {
    if (SimpleTextTimer* timer = RewardTimer.Get()) _timeOut = timer->TimeOut.Subscribe([this] { UpdateState(); });
}

void RewardAdsItem::OnEnable() {
    UpdateState();
}

// Nothing is lost by stopping the countdown, since OnEnable asks the server again and SetReward
// works out the time left afresh.
void RewardAdsItem::OnDisable() {
    if (!uikit::ShouldCleanUp()) return;
    if (SimpleTextTimer* timer = RewardTimer.Get()) timer->Stop();
}

void RewardAdsItem::SetTimerText(bool shown) {
    SimpleTextTimer* timer = RewardTimer.Get();
    if (!timer) return;
    if (shown)
        timer->Show();
    else
        timer->Hide();
}

// The button is disabled and the countdown stopped before the request, so old data cannot be acted
// on while the reply is awaited. A failed reply leaves the entry in this waiting look and keeps
// the previous _reward.
void RewardAdsItem::UpdateState() {
    if (engine::Button* button = ObtainButton.Get()) button->SetInteractable(false);
    if (engine::GameObject* label = ObtainLabel.Get()) label->SetActive(true);
    if (SimpleTextTimer* timer = RewardTimer.Get()) timer->Stop();
    SetTimerText(false);
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<RewardAdsItem> self(this);
    http->GetAdsReward([self](const HttpResponseResult& result, const std::optional<AdsRewardDTO>& reward) {
        RewardAdsItem* item = self.Get();
        if (!item || !result.Success || !reward) return;
        item->_reward = reward;
        item->SetReward();
    });
}

void RewardAdsItem::SetReward() {
    engine::Button* button = ObtainButton.Get();
    engine::GameObject* label = ObtainLabel.Get();
    engine::GameObject* container = Container.Get();
    SimpleTextTimer* timer = RewardTimer.Get();
    AdsMediationManager* ads = Managers::Ads();
    // Without an allowance or a loaded advert the whole container is hidden. The timer is stopped
    // here only when there is no allowance; otherwise just its text is hidden.
    if (!_reward || !ads || !ads->IsReadyRewarded()) {
        if (button) button->SetInteractable(false);
        if (label) label->SetActive(false);
        if (!_reward && timer) timer->Stop();
        SetTimerText(false);
        if (container) container->SetActive(false);
        return;
    }
    if (container) container->SetActive(true);
    if (engine::Text* value = RewardValue.Get())
        value->SetText(std::to_string(CurrencyType == VirtualCurrency::chips ? _reward->AdsRewardValueChips
                                                                             : _reward->AdsRewardValueCoins));
    if (_reward->AdsRewardCounter <= 0) {
        if (button) button->SetInteractable(false);
        if (label) label->SetActive(false);
        SetTimerText(true);
        if (timer) {
            timer->SetTimeLeft(TimeToRecharge(*_reward, engine::Time().UtcNow()));
            timer->Run();
        }
        return;
    }
    if (button) button->SetInteractable(true);
    if (label) label->SetActive(true);
    if (timer) timer->Stop();
    SetTimerText(false);
}

void RewardAdsItem::ObtainCurrency() {
    if (_busy) return;
    AdsMediationManager* ads = Managers::Ads();
    if (!ads) return;
    // Set before the advert is asked for, so an answer that came from inside the call would not
    // have its reset overwritten.
    _busy = true;
    engine::Ref<RewardAdsItem> self(this);
    ads->ShowRewardedAd([self](bool success) {
        if (RewardAdsItem* item = self.Get()) item->OnAdvertFinished(success);
    });
}

// May be called more than once for one advert. If a close (false) comes first it frees the entry,
// and a later success marks it busy again; if the success comes first, _claiming makes the later
// close harmless.
void RewardAdsItem::OnAdvertFinished(bool success) {
    if (!success) {
        // A claim already sent keeps the entry busy until its reply.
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
    engine::Ref<RewardAdsItem> self(this);
    http->ObtainAdsReward(
        CurrencyType, [self](const HttpResponseResult& result, const std::optional<AdsRewardDTO>& reward) {
            RewardAdsItem* item = self.Get();
            if (!item) return;
            // Both flags are cleared before the result is looked at, so a failed claim leaves the
            // entry ready for another tap.
            item->_busy = false;
            item->_claiming = false;
            if (!result.Success || !reward) return;
            if (PopupController* popups = PopupController::Instance()) {
                popups->HidePopup(PopupType::Shop);
                // The balances are stored before the result popup opens, and the popup is given
                // the difference the server reports, not the advertised value.
                AdsRewardObtained::StoreBalances(*reward);
                const bool chips = item->CurrencyType == VirtualCurrency::chips;
                popups->ShowPopup(
                    PopupType::AdsRewardObtained,
                    PopupAdsRewardObtainedArgs{chips ? reward->ChipsDiff : reward->CoinsDiff, item->CurrencyType});
            } else {
                AdsRewardObtained::StoreBalances(*reward);
            }
            // The reply carries the new counter and last-reward date, so the entry can switch to
            // its countdown without another request.
            item->_reward = reward;
            item->SetReward();
            if (CurrencyManager* currency = Managers::Currency()) currency->RewardAdsShowed();
        });
}

}  // namespace zavik
