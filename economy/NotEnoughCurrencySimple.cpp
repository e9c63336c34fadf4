/*
 * Fills the popup from one record of currency and price, which comes from a caller of Show or from
 * a refused internal purchase. For a refusal, the product's codename is turned into such a record
 * and sent through the popup controller, or straight to Show when there is no controller. The
 * record stays in _args, where UpdateState reads it for the amounts and OpenStore for the store
 * page.
 */
#include "economy/NotEnoughCurrencySimple.h"

#include <string>

#include "backend/ProductsStorage.h"
#include "economy/ChargedCurrency.h"
#include "economy/CurrencyIconsStorage.h"
#include "economy/EconomyText.h"
#include "economy/PurchaseService.h"
#include "economy/ShopPopupArgs.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

const char* TitleTerm(VirtualCurrency currency) {
    switch (currency) {
        case VirtualCurrency::coins: return "Popup/NotEnoughCurrency/TitleCoin";
        case VirtualCurrency::chips: return "Popup/NotEnoughCurrency/TitleChip";
        case VirtualCurrency::gems: return "Popup/NotEnoughCurrency/TitleGem";
    }
    // Reached only by a value outside the enum, which is titled as coins.
    return "Popup/NotEnoughCurrency/TitleCoin";
}

}  // namespace

void NotEnoughCurrencySimple::Start() {
    if (PurchaseService* purchases = Managers::InApp())
        purchases->SubscribeInternalProductFailedEvent(
            this, "OnInternalProductFailed", [self = engine::Ref<NotEnoughCurrencySimple>(this)](const std::string& c) {
                if (self) self->OnInternalProductFailed(c);
            });
}

void NotEnoughCurrencySimple::OnInternalProductFailed(const std::string& codename) {
    ProductsStorage* products = Managers::Products();
    std::optional<StoreProduct> product = products ? products->GetProductByStoreId(codename) : std::nullopt;
    // A codename without a known product, or a product without a charged price, leaves the popup
    // closed, since there would be no amount to show.
    if (!product) return;
    std::optional<ChargedPrice> charged = ChargedCurrency(*product);
    if (!charged) return;
    if (PopupController* popups = PopupController::Instance())
        popups->ShowPopup(PopupType::NotEnoughCurrencySimple, NotEnoughCurrencyArgs(charged->Currency, charged->Price));
    else
        Show(NotEnoughCurrencyArgs(charged->Currency, charged->Price));
}

void NotEnoughCurrencySimple::Show(const std::any& args) {
    if (PopupController* popups = PopupController::Instance()) popups->HidePopup(PopupType::Shop);
    SimplePopup::Show(args);
    // The pointer form of any_cast gives null for another type instead of throwing, so a call
    // without a matching record keeps the previous one and shows it again.
    if (const auto* record = std::any_cast<NotEnoughCurrencyArgs>(&args)) _args = *record;
    UpdateState();
}

void NotEnoughCurrencySimple::Hide() {
    SimplePopup::Hide();
}

void NotEnoughCurrencySimple::UpdateState() {
    if (!_args) return;
    const VirtualCurrency currency = _args->Currency;
    EconomyText::Put(Title.Get(), TitleTerm(currency));
    if (CurrencyIconsStorage* icons = CurrencyIconsStorage::Instance()) {
        icons->SetIcon(CurrentImage.Get(), currency, VirtualCurrencyIconType::shadow);
        icons->SetIcon(NeededImage.Get(), currency, VirtualCurrencyIconType::shadow);
    }
    // Without preferences or a profile the balance counts as 0, and the whole price is shown as
    // needed.
    int balance = 0;
    if (GamePreferences* preferences = Managers::Preferences())
        if (std::optional<UserRating> profile = preferences->UserRating()) {
            switch (currency) {
                case VirtualCurrency::coins: balance = profile->Coins(); break;
                case VirtualCurrency::chips: balance = profile->Chips(); break;
                case VirtualCurrency::gems: balance = profile->Gems(); break;
            }
        }
    if (engine::Text* current = CurrentValue.Get()) current->SetText(std::to_string(balance));
    // Shows the shortfall, not the price: a price of 500 with a balance of 320 gives 180.
    if (engine::Text* needed = NeededValue.Get()) needed->SetText(std::to_string(_args->Price - balance));
}

void NotEnoughCurrencySimple::OpenStore() {
    Hide();
    // The record outlives Hide, so it can still be read here; if none was ever given, the store
    // opens for coins.
    const VirtualCurrency currency = _args ? _args->Currency : VirtualCurrency::coins;
    if (PopupController* popups = PopupController::Instance())
        popups->ShowPopup(PopupType::Shop, ShopPopupArgs(currency));
}

}  // namespace zavik
