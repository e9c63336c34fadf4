#include "social/ProfileController.h"

#include "account/AuthController.h"
#include "backend/HttpController.h"
#include "economy/CurrencyRegenPopup.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void ProfileController::Awake() {
    RegisterInvoke("UpdateRatingAfterSignIn", [this] {
        UpdateRating(false);
        UpdateRatingHistory();
    });
}

void ProfileController::Start() {
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) return;
    _passed = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnAuthPassed(r); });
    _append = auth->AppendResult.Subscribe([this](const HttpResponseResult&) { UpdateRating(false); });
    if (auth->IsAuthorized()) OnAuthPassed(HttpResponseResult{});
}

void ProfileController::OnAuthPassed(const HttpResponseResult&) {
    // After a token refresh the new session is stored only once the event is over, and the old
    // token is no longer accepted: the fetch goes out on the next frame, with the new one.
    Invoke("UpdateRatingAfterSignIn", 0);
}

void ProfileController::UpdateRating(bool) {
    HttpController* http = Managers::Http();
    if (http == nullptr) return;
    engine::Log::Info("ProfileController Update Rating");
    ++_requestsSent;
    http->GetRating("", [self = engine::Ref<ProfileController>(this)](const HttpResponseResult& result,
                                                                      const std::optional<UserRating>& rating) {
        if (!self || !result.Success || !rating) return;
        GamePreferences* preferences = Managers::Preferences();
        // Signed out while the request ran: the profile belongs to no one on this device now.
        if (preferences == nullptr || !preferences->HasSession()) return;
        preferences->SetUserRating(*rating);
        OnUserRatingUpdated.Invoke(*rating);
        if (self) {
            if (zavik::CurrencyRegenPopup* regen = self->CurrencyRegenPopup.Get()) regen->GetCoins();
        }
    });
}

}  // namespace zavik
