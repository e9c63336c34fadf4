// The own profile's refresh: after every passed sign-in, token refresh or provider link, and
// whenever asked (the return from a match, profile recovery), it fetches "users/rating", stores
// the profile as the cached own profile ("user rating") and raises OnUserRatingUpdated. A reply
// that arrives after a sign-out is dropped, so a signed-out client keeps no profile. The profile
// card and its history graph are drawn elsewhere; this object has none yet.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class CurrencyRegenPopup;

class ProfileController : public engine::Behaviour {
public:
    static inline engine::Event<const UserRating&> OnUserRatingUpdated;
    // The free-coins popup, when the scene has one: it looks for accrued coins after each refresh.
    engine::Ref<zavik::CurrencyRegenPopup> CurrencyRegenPopup;

    // Fetches the own profile; the flag does not change what is done.
    void UpdateRating(bool updateRechargeCoins);
    // The own history graph has no view yet: nothing to fetch it into.
    void UpdateRatingHistory() {}

    int RequestsSent() const { return _requestsSent; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnAuthPassed(const HttpResponseResult& result);

    engine::Connection _passed;
    engine::Connection _append;
    int _requestsSent = 0;
};

}  // namespace zavik
