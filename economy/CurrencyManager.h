// The client's view of the three balances. It keeps none of its own: the balance of record is the
// cached profile. After a passed sign-in, an internal purchase, a profile gift or an advert reward
// it asks the backend for the balances concerned, writes each answer into the cached profile,
// stores it, and raises that currency's change event with the "update visible" flag in force
// when the answer arrives.
//
//   trigger                              refreshes                          updateVisible
//   passed sign-in / token refresh       coins, chips                       true
//   internal purchase or gift reply      the product's currencies (all      true
//                                        three when it is not in the
//                                        catalogue)
//   advert reward granted                coins, chips                       false
#pragma once

#include <string>

#include "backend/records/HttpResponseResult.h"
#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

struct CurrencyDTO;

class CurrencyManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyManager"; }

    engine::Event<int, bool> OnCoinsChanged;
    engine::Event<int, bool> OnChipsChanged;
    engine::Event<int, bool> OnGemsChanged;

    virtual void Init();

    // The balances of the cached profile as stored now; 0 while none is stored.
    int Coins() const;
    int Chips() const;
    int Gems() const;

    void UpdateCoins();
    void UpdateChips();
    void UpdateGems();

    void OnUserPassedAuthorization(const HttpResponseResult& responseResult);
    // The backend granted an advert reward: the reward popup's fly-in brings the bar there itself.
    void RewardAdsShowed();
    void ProcessVirtualProductPurchased(const std::string& codename);

    bool IsSubscribed() const { return _subscription.Connected(); }
    bool UpdateVisible() const { return _updateVisible; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Update(VirtualCurrency currency);
    void Store(VirtualCurrency currency, const HttpResponseResult& result, const CurrencyDTO& reply);

    bool _updateVisible = true;
    bool _isInitialized = false;
    bool _purchasesSubscribed = false;
    engine::Connection _subscription;
};

}  // namespace zavik
