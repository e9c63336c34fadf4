/*
 * Turns sign-in, purchase and advert events into balance requests and carries the replies into the
 * cached profile. Init schedules Subscribe, whose handlers set the shared _updateVisible flag and
 * call the Update methods; these send the request, and Store writes the reply and raises the
 * change event. Awake has to run before Init, because it registers the names that Invoke looks up.
 * The getters read the same cached profile that Store writes, so they change only when a profile
 * is stored.
 */
#include "economy/CurrencyManager.h"

#include "account/AuthController.h"
#include "backend/HttpController.h"
#include "backend/ProductsStorage.h"
#include "backend/records/CurrencyDTO.h"
#include "economy/PurchaseService.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

// Names the listener together with the owner pointer; subscribing and unsubscribing must pass the
// same pair.
constexpr const char* kPurchaseListener = "ProcessVirtualProductPurchased";

int BalanceOf(const UserRating& profile, VirtualCurrency currency) {
    switch (currency) {
        case VirtualCurrency::coins: return profile.Coins();
        case VirtualCurrency::chips: return profile.Chips();
        case VirtualCurrency::gems: return profile.Gems();
    }
    return 0;
}

// Missing preferences, no stored profile and an unknown currency give 0 alike, so a caller can't
// tell an empty balance from an unloaded one.
int CachedBalance(VirtualCurrency currency) {
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences) return 0;
    std::optional<UserRating> profile = preferences->UserRating();
    return profile ? BalanceOf(*profile, currency) : 0;
}

}  // namespace

void CurrencyManager::Awake() {
    RegisterInvoke("Subscribe", [this] { Subscribe(); });
    RegisterInvoke("RefreshAfterSignIn", [this] {
        UpdateCoins();
        UpdateChips();
    });
}

void CurrencyManager::OnDestroy() {
    Unsubscribe();
}

// Later calls do nothing, so the handlers are not subscribed twice. The half-second wait means the
// services are looked up in Subscribe, not here.
void CurrencyManager::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("Currency Manager Init");
    Invoke("Subscribe", 0.5f);
}

void CurrencyManager::Subscribe() {
    if (AuthController* auth = Managers::Auth())
        _subscription = auth->SubscribePassedAuthorization(
            [this](const HttpResponseResult& result) { OnUserPassedAuthorization(result); });
    if (PurchaseService* purchases = Managers::InApp()) {
        purchases->SubscribeInternalProductPurchasedEvent(
            this, kPurchaseListener, [this](const std::string& codename) { ProcessVirtualProductPurchased(codename); });
        // Set only when the purchase service was there, so that Unsubscribe removes just what was
        // added.
        _purchasesSubscribed = true;
    }
}

void CurrencyManager::Unsubscribe() {
    // At shutdown the holder, and the services on it, are already going.
    if (Managers::IsQuitting()) return;
    _subscription.Disconnect();
    if (_purchasesSubscribed)
        if (PurchaseService* purchases = Managers::InApp())
            purchases->UnSubscribeInternalProductPurchasedEvent(this, kPurchaseListener);
    _purchasesSubscribed = false;
}

int CurrencyManager::Coins() const {
    return CachedBalance(VirtualCurrency::coins);
}
int CurrencyManager::Chips() const {
    return CachedBalance(VirtualCurrency::chips);
}
int CurrencyManager::Gems() const {
    return CachedBalance(VirtualCurrency::gems);
}

void CurrencyManager::UpdateCoins() {
    Update(VirtualCurrency::coins);
}
void CurrencyManager::UpdateChips() {
    Update(VirtualCurrency::chips);
}
void CurrencyManager::UpdateGems() {
    Update(VirtualCurrency::gems);
}

// Sends one request for one currency. The callback holds an engine reference rather than a bare
// this, since the reply may come after this component is gone; it is then dropped.
void CurrencyManager::Update(VirtualCurrency currency) {
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<CurrencyManager> self(this);
    auto done = [self, currency](const HttpResponseResult& result, const CurrencyDTO& reply) {
        if (CurrencyManager* manager = self.Get()) manager->Store(currency, result, reply);
    };
    switch (currency) {
        case VirtualCurrency::coins: http->GetCoins(done); break;
        case VirtualCurrency::chips: http->GetChips(done); break;
        case VirtualCurrency::gems: http->GetGems(done); break;
    }
}

// A failed reply, or one that finds no cached profile, changes nothing and raises no event. With
// 300 coins, 20 chips and 5 gems cached, a coins reply of 500 stores 500, 20 and 5: the profile is
// read again here, not at the time of the request.
void CurrencyManager::Store(VirtualCurrency currency, const HttpResponseResult& result, const CurrencyDTO& reply) {
    if (!result.Success) return;
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences || !preferences->HasUserRating()) return;
    std::optional<UserRating> profile = preferences->UserRating();
    if (!profile) return;
    // One read-change-store step per reply, so overlapping replies never undo each other.
    const int amount = reply.Amount;
    switch (currency) {
        case VirtualCurrency::coins: profile->SetCoins(amount); break;
        case VirtualCurrency::chips: profile->SetChips(amount); break;
        case VirtualCurrency::gems: profile->SetGems(amount); break;
    }
    preferences->SetUserRating(profile);
    // Raised after the profile is stored, so a listener that calls Coins, Chips or Gems already
    // gets the new amount.
    switch (currency) {
        case VirtualCurrency::coins: OnCoinsChanged.Invoke(amount, _updateVisible); break;
        case VirtualCurrency::chips: OnChipsChanged.Invoke(amount, _updateVisible); break;
        case VirtualCurrency::gems: OnGemsChanged.Invoke(amount, _updateVisible); break;
    }
}

void CurrencyManager::OnUserPassedAuthorization(const HttpResponseResult&) {
    _updateVisible = true;
    // After a token refresh the new session is stored only once the event is over: the requests
    // go out on the next frame, with it.
    Invoke("RefreshAfterSignIn", 0);
}

// The flag stays false after these two replies, until a sign-in or a purchase sets it again.
void CurrencyManager::RewardAdsShowed() {
    _updateVisible = false;
    UpdateCoins();
    UpdateChips();
}

void CurrencyManager::ProcessVirtualProductPurchased(const std::string& codename) {
    engine::Log::Info("ProcessVirtualProductPurchased " + codename);
    _updateVisible = true;
    ProductsStorage* products = Managers::Products();
    std::optional<StoreProduct> product = products ? products->GetProductByStoreId(codename) : std::nullopt;
    // Without a catalogue entry the prices are unknown, so no balance can be ruled out.
    if (!product) {
        UpdateCoins();
        UpdateChips();
        UpdateGems();
        return;
    }
    // A positive price marks a currency the purchase touched: prices of 0 coins, 50 chips and 0
    // gems send the chips request alone.
    if (product->PriceCoins > 0) UpdateCoins();
    if (product->PriceChips > 0) UpdateChips();
    if (product->PriceGems > 0) UpdateGems();
}

}  // namespace zavik
