/*
 * Shows what the server has ready to collect and starts the collecting. Enabling the entry hides
 * it and sends a request for its currency; Apply then fills in the texts and decides whether it
 * appears. Recharge goes one of two ways: coins hand over to another popup, while chips are
 * collected here, stored in the cached profile and passed through Apply again. Currency has to be
 * set before the entry is enabled, since it selects the sprite and the request.
 */
#include "economy/CurrencyRegenItem.h"

#include <string>

#include "backend/HttpController.h"
#include "backend/records/CurrencyDTO.h"
#include "economy/EconomyText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/NumberExteneded.h"

namespace zavik {

void CurrencyRegenItem::OnEnable() {
    UpdateState();
}

void CurrencyRegenItem::UpdateState() {
    // Hidden before the request goes out, so no old amount shows while waiting; if the request
    // fails, the entry stays hidden.
    if (engine::GameObject* item = ItemGO.Get()) item->SetActive(false);
    engine::Image* image = Image.Get();
    if (Currency == VirtualCurrency::chips) {
        if (image) {
            image->SetSprite(ChipsSprite);
            image->SetNativeSize();
        }
        GetChips();
    } else {
        if (image) {
            image->SetSprite(CoinsSprite);
            image->SetNativeSize();
        }
        GetCoins();
    }
}

void CurrencyRegenItem::Apply(const CurrencyDTO& reply) {
    if (engine::Text* refill = RefillValueText.Get()) refill->SetText(std::to_string(reply.Refill));
    // A refill of 0 hides the entry, 1 or more shows it. After a collection this same line removes
    // it when the reply has nothing left.
    if (engine::GameObject* item = ItemGO.Get()) item->SetActive(reply.Refill > 0);
    EconomyText::Put(
        Name.Get(),
        Currency == VirtualCurrency::chips ? "Popup/Store/Chips/RegenTitle" : "Popup/Store/Coins/RegenTitle",
        {reply.Max});
}

void CurrencyRegenItem::GetCoins() {
    HttpController* http = Managers::Http();
    if (!http) return;
    // The reply can arrive after the entry is destroyed; the reference then yields null and the
    // reply is ignored.
    engine::Ref<CurrencyRegenItem> self(this);
    http->GetCoins([self](const HttpResponseResult& result, const CurrencyDTO& reply) {
        if (CurrencyRegenItem* item = self.Get(); item && result.Success) item->Apply(reply);
    });
}

void CurrencyRegenItem::GetChips() {
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<CurrencyRegenItem> self(this);
    http->GetChips([self](const HttpResponseResult& result, const CurrencyDTO& reply) {
        if (CurrencyRegenItem* item = self.Get(); item && result.Success) item->Apply(reply);
    });
}

void CurrencyRegenItem::Recharge() {
    if (Currency == VirtualCurrency::chips)
        RechargeChips();
    else
        RechargeCoins();
}

// Collects nothing itself. The shop is closed before the refill popup opens, and the entry is
// hidden even when there is no popup controller.
void CurrencyRegenItem::RechargeCoins() {
    if (PopupController* popups = PopupController::Instance()) {
        popups->HidePopup(PopupType::Shop);
        popups->ShowPopup(PopupType::CoinsRegen);
    }
    if (engine::GameObject* item = ItemGO.Get()) item->SetActive(false);
}

void CurrencyRegenItem::RechargeChips() {
    // A second press while a request is under way is ignored, so one refill is not requested
    // twice.
    if (_busy) return;
    HttpController* http = Managers::Http();
    if (!http) return;
    // Set only once a service is known to exist; with no callback to clear it, the flag would
    // block the button for good.
    _busy = true;
    engine::Ref<CurrencyRegenItem> self(this);
    http->RechargeChips([self](const HttpResponseResult& result, const CurrencyDTO& reply) {
        CurrencyRegenItem* item = self.Get();
        if (!item) return;
        // Cleared before the success check, so the player can press again after a failed request.
        item->_busy = false;
        if (!result.Success) return;
        if (engine::Text* chips = item->ChipsText.Get()) chips->SetText(NumberExteneded::ToShortString(reply.Amount));
        if (GamePreferences* preferences = Managers::Preferences()) {
            // Only the chips of a freshly read profile are replaced; without a stored profile the
            // label is still updated but nothing is saved.
            if (std::optional<UserRating> profile = preferences->UserRating()) {
                profile->SetChips(reply.Amount);
                preferences->SetUserRating(profile);
            }
        }
        item->Apply(reply);
    });
}

}  // namespace zavik
