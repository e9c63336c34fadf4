/*
 * Offers, shows and collects the accrued coins. GetCoins decides on an offer and schedules
 * ShowInvoke, Show asks the server again for current figures, and RechargeCoins collects, stores
 * the new balance, starts the flight and schedules HideInvoke. Two flags steer this: _isOpen keeps
 * shows and hides in pairs, and _busy allows one collection at a time. Awake must come first, as
 * it registers the two delayed calls by name.
 */
#include "economy/CurrencyRegenPopup.h"

#include <string>

#include "backend/HttpController.h"
#include "backend/records/CurrencyDTO.h"
#include "economy/CurrencyBar2.h"
#include "economy/EconomyText.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

// Whole seconds, rounded down: a rate of 120 gives 30 and a rate of 7 gives 514. The test for a
// positive rate also prevents a division by zero.
int CurrencyRegenPopup::RefillPeriod(int refillRate) {
    return refillRate > 0 ? 3600 / refillRate : 60;
}

void CurrencyRegenPopup::Awake() {
    RegisterInvoke("ShowInvoke", [this] { ShowInvoke(); });
    RegisterInvoke("HideInvoke", [this] { HideInvoke(); });
}

void CurrencyRegenPopup::Fill(const CurrencyDTO& reply) {
    if (engine::Text* refill = RefillValueText.Get()) refill->SetText(std::to_string(reply.Refill));
    GamePreferences* preferences = Managers::Preferences();
    std::optional<UserRating> profile = preferences ? preferences->UserRating() : std::nullopt;
    // A missing profile counts as standard, so the text can be filled before one is stored.
    const bool standard = !profile || profile->PayedGroup == PayedGroup::Normal;
    EconomyText::Put(MessageText.Get(), standard ? "Popup/Regen/CoinsMessageStandard" : "Popup/Regen/CoinsMessageVIP",
                     {reply.Max, RefillPeriod(reply.RefillRate)});
    // Undoes the disabling done after a collection, so the button works again once a new refill is
    // shown.
    if (engine::Button* button = ObtainButton.Get()) button->SetInteractable(true);
}

void CurrencyRegenPopup::GetCoins() {
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<CurrencyRegenPopup> self(this);
    http->GetCoins([self](const HttpResponseResult& result, const CurrencyDTO& reply) {
        CurrencyRegenPopup* popup = self.Get();
        if (!popup || !result.Success) return;
        // At a rate of 120 the threshold is 30: a refill of 29 makes no offer, 30 does. The test
        // against zero stands on its own because the period falls to 0 for rates above 3600.
        if (reply.Refill <= 0 || reply.Refill < RefillPeriod(reply.RefillRate)) return;
        popup->Fill(reply);
        // One offer at a time: a pending show or an open popup keeps the count at one.
        if (popup->IsInvoking("ShowInvoke") || popup->_isOpen) return;
        popup->Invoke("ShowInvoke", kOfferDelay);
    });
}

void CurrencyRegenPopup::ShowInvoke() {
    // Checked again because the popup may have been opened directly during the delay.
    if (_isOpen) return;
    Show(std::any());
}

void CurrencyRegenPopup::Show(const std::any& args) {
    SimplePopup::Show(args);
    _isOpen = true;
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<CurrencyRegenPopup> self(this);
    http->GetCoins([self](const HttpResponseResult& result, const CurrencyDTO& reply) {
        // With an empty or failed reply the popup stays open with the texts it had.
        if (CurrencyRegenPopup* popup = self.Get(); popup && result.Success && reply.Refill > 0) popup->Fill(reply);
    });
}

void CurrencyRegenPopup::Hide() {
    // The base class is told to hide only when a show came before, so the delayed HideInvoke does
    // no harm if the player has already closed the popup.
    if (!_isOpen) return;
    _isOpen = false;
    SimplePopup::Hide();
}

void CurrencyRegenPopup::HideImmediately() {
    if (!_isOpen) return;
    _isOpen = false;
    SimplePopup::HideImmediately();
}

void CurrencyRegenPopup::HideInvoke() {
    Hide();
}

void CurrencyRegenPopup::RechargeCoins() {
    if (_busy) return;
    HttpController* http = Managers::Http();
    if (!http) return;
    _busy = true;
    engine::Ref<CurrencyRegenPopup> self(this);
    http->RechargeCoins([self](const HttpResponseResult& result, const CurrencyDTO& reply) {
        CurrencyRegenPopup* popup = self.Get();
        if (!popup) return;
        // Cleared on success and failure alike; otherwise a failed request would lock out later
        // collections.
        popup->_busy = false;
        if (!result.Success) {
            popup->Hide();
            return;
        }
        if (GamePreferences* preferences = Managers::Preferences()) {
            if (std::optional<UserRating> profile = preferences->UserRating()) {
                // The stored balance is the server's total, not the old value plus the refill, so
                // a stale cache is corrected too.
                profile->SetCoins(reply.Amount);
                preferences->SetUserRating(profile);
            }
        }
        // The refill is now collected, so the button stays off until Fill runs again.
        if (engine::Button* button = popup->ObtainButton.Get()) button->SetInteractable(false);
        if (CurrencyBar2* bar = popup->CurrencyBar.Get()) {
            FlyCoinArgs args;
            args.RootRect = popup->SourcePos;
            args.SourceRect = popup->SourcePos;
            args.DestinationRect = popup->DestinationPos;
            args.Length = 180;
            args.LengthRange = 60;
            args.Width = 180;
            args.TimeScale = 2.2f;
            args.Scale = 1.2f;
            args.UseSourceParent = true;
            args.Currency = VirtualCurrency::coins;
            args.Delay = 0;
            // The bar starts from the balance before the collection: a new amount of 500 with a
            // Diff of 80 runs from 420 to 500.
            bar->ShowForFlyingCoins(reply.Amount - reply.Diff, reply.Amount, args, kFlyCount);
        }
        // The popup stays for 1.1 s after a success, with or without a linked bar, while a failure
        // closes it at once.
        popup->Invoke("HideInvoke", 1.1f);
    });
}

}  // namespace zavik
