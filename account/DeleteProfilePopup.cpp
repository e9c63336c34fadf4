/*
 * Carries a confirmed account deletion from the backend request to the notice and on to the
 * provider choice. The local session and the popups are touched only after the backend reports
 * success, so a refusal leaves the player signed in.
 */
#include "account/DeleteProfilePopup.h"

#include "account/AuthController.h"
#include "account/AuthStarterMenu.h"
#include "backend/HttpController.h"
#include "engine/core/Log.h"
#include "foundation/popups/PopupController.h"
#include "foundation/services/Managers.h"

namespace zavik {

void DeleteProfilePopup::DeleteProfile() {
    HttpController* http = Managers::Http();
    if (_busy || http == nullptr) return;
    // Set before the request is sent, so an answer delivered at once clears the flag and does not
    // get overwritten by it.
    _busy = true;
    engine::Log::Info("DeleteProfilePopup. DeleteProfile");
    http->DeleteProfile([self = engine::Ref<DeleteProfilePopup>(this)](const HttpResponseResult&, bool success) {
        // The answer may come after the popup is destroyed; the reference then gives null and
        // nothing further is done.
        DeleteProfilePopup* popup = self.Get();
        if (popup == nullptr) return;
        // Cleared for both outcomes, which lets the player confirm again after a refusal.
        popup->_busy = false;
        engine::Log::Info(std::string("DeleteProfilePopup. Result: ") + (success ? "True" : "False"));
        // A refusal changes nothing; the confirmation stays open.
        if (!success) return;
        if (AuthController* auth = Managers::Auth()) auth->SignOut();
        if (PopupController* popups = PopupController::Instance()) {
            popups->HideImmediatelyPopup(PopupType::DeleteProfile);
            popups->ShowImmediatelyPopup(PopupType::ProfileDeleted);
        }
    });
}

void DeleteProfilePopup::CloseDeleted() {
    if (PopupController* popups = PopupController::Instance()) popups->HidePopup(PopupType::ProfileDeleted);
    // The session is already gone: the provider choice comes back by the steps of a log-out.
    if (zavik::AuthStarterMenu* road = AuthStarterMenu.Get()) road->ReturnToProviderChoice();
}

}  // namespace zavik
