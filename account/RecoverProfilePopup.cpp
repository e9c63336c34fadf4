#include "account/RecoverProfilePopup.h"

#include "account/AuthController.h"
#include "account/AuthStarterMenu.h"
#include "backend/HttpController.h"
#include "engine/core/Log.h"
#include "foundation/popups/PopupController.h"
#include "foundation/services/Managers.h"
#include "social/ProfileController.h"

namespace zavik {

void RecoverProfilePopup::Recover() {
    HttpController* http = Managers::Http();
    if (_busy || http == nullptr) return;
    _busy = true;
    engine::Log::Info("RecoverProfilePopup. Recover");
    http->RecoverProfile([self = engine::Ref<RecoverProfilePopup>(this)](const HttpResponseResult&, bool success) {
        RecoverProfilePopup* popup = self.Get();
        if (popup == nullptr) return;
        popup->_busy = false;
        engine::Log::Info(std::string("RecoverProfilePopup. Recover result: ") + (success ? "True" : "False"));
        // A refusal leaves the popup open for another try.
        if (!success) return;
        if (zavik::AuthStarterMenu* road = popup->AuthStarterMenu.Get()) road->StartGame();
        if (zavik::ProfileController* profile = popup->ProfileController.Get()) {
            profile->UpdateRating(true);
            profile->UpdateRatingHistory();
        }
        if (PopupController* popups = PopupController::Instance()) popups->HidePopup(PopupType::RecoverProfile);
    });
}

void RecoverProfilePopup::Cancel() {
    engine::Log::Info("RecoverProfilePopup. Cancel");
    if (AuthController* auth = Managers::Auth()) auth->SignOut();
    if (PopupController* popups = PopupController::Instance()) popups->HidePopup(PopupType::RecoverProfile);
    // Signed out, the start screen would keep its loading look: it goes back to the provider
    // choice the way a log-out does, so a sign-in made there runs through the road again.
    if (zavik::AuthStarterMenu* road = AuthStarterMenu.Get()) road->ReturnToProviderChoice();
}

}  // namespace zavik
