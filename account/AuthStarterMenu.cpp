/*
 * Runs start-up and log-out as a chain of reactions to AuthController's events. CheckToken starts
 * a refresh, and the On... handlers receive the outcome and decide between the menu, a retry and
 * another screen. StartGame closes the chain by dropping the subscriptions and the pending timer,
 * so whatever brings the provider choice back must subscribe again. The session-ended and
 * guest-offer connections are kept apart because they have to outlast that.
 */
#include "account/AuthStarterMenu.h"

#include <string>

#include "account/AuthController.h"
#include "account/RegistrationScreen.h"
#include "account/TokenChecker.h"
#include "account/records/DSession.h"
#include "engine/core/Log.h"
#include "engine/json/JsonEnum.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "menu/MenuAnimations.h"
#include "social/ProfileDrag.h"

namespace zavik {

void AuthStarterMenu::Awake() {
    // Invoke finds its step by this text, so the name must match the one used in Start and in the
    // retries, and it must be registered before the first of them.
    RegisterInvoke("CheckToken", [this] { CheckToken(); });
}

void AuthStarterMenu::Start() {
    engine::Log::Info("AuthStarterMenu. Start");
    if (zavik::MenuAnimations* menu = MenuAnimations.Get()) menu->StartAppMenu();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) {
        screen->ShowLoading();
        // Without the guest's profile the link offer cannot be drawn: the menu opens instead.
        _guestAppendFailed = screen->GuestAppendFailed.Subscribe([this] { StartGame(); });
    }
    // Listening starts before the first check is scheduled, so the outcome of the refresh has a
    // receiver.
    Subscribe();
    Invoke("CheckToken", kFirstCheckDelay);
}

void AuthStarterMenu::OnDestroy() {
    Unsubscribe();
    // Unsubscribe leaves these two alone because it also runs when the menu opens, while the
    // background check still needs its connection. Their handlers hold a bare this, so they must
    // be cut before the object goes.
    _sessionEnded.Disconnect();
    _guestAppendFailed.Disconnect();
}

void AuthStarterMenu::Subscribe() {
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) return;
    _passed = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnPassedAuthorization(r); });
    _failedToken = auth->FailedVerifyToken.Subscribe([this](const HttpResponseResult& r) { OnFailedVerifyToken(r); });
    _failedAuthorization =
        auth->FailedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnFailedAuthorization(r); });
    _append = auth->AppendResult.Subscribe([this](const HttpResponseResult& r) { OnAppendResult(r); });
}

void AuthStarterMenu::Unsubscribe() {
    _passed.Disconnect();
    _failedToken.Disconnect();
    _failedAuthorization.Disconnect();
    _append.Disconnect();
}

void AuthStarterMenu::CheckToken() {
    engine::Log::Info("AuthStarter. CheckToken");
    GamePreferences* preferences = Managers::Preferences();
    AuthController* auth = Managers::Auth();
    if (preferences != nullptr && auth != nullptr && preferences->HasSession()) {
        // Nothing is returned here: success arrives in OnPassedAuthorization and failure in
        // OnFailedVerifyToken.
        auth->RefreshToken();
        return;
    }
    CheckAuthPlatform();
}

void AuthStarterMenu::CheckAuthPlatform() {
    GamePreferences* preferences = Managers::Preferences();
    const AuthType platform = preferences ? preferences->CurrentAuthPlatform() : AuthType::none;
    // The platform goes to the log and does not affect the next step.
    engine::Log::Info("AuthStarter. CheckPlatform. " + engine::EnumToName(platform, kAuthTypeNames));
    ShowAuthorization();
}

void AuthStarterMenu::ShowAuthorization() {
    // Drops a waiting CheckToken, so that no refresh starts behind the provider choice. The check
    // below leaves an open registration form in place, for instance after a failed sign-in.
    CancelInvoke();
    zavik::RegistrationScreen* screen = RegistrationScreen.Get();
    if (screen != nullptr && !screen->IsRegistrationOpened()) screen->ShowSocial();
}

void AuthStarterMenu::StartGame() {
    Unsubscribe();
    CancelInvoke();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->Hide();
}

void AuthStarterMenu::StartGameForce() {
    StartGame();
}

void AuthStarterMenu::LogOutTry() {
    if (WarningPopupAnim* warning = LogOutWarning.Get()) warning->Show();
}

void AuthStarterMenu::LogOutCancel() {
    if (WarningPopupAnim* warning = LogOutWarning.Get()) warning->Hide();
}

void AuthStarterMenu::LogOut() {
    if (WarningPopupAnim* warning = LogOutWarning.Get()) warning->HideImmediately();
    // StartGame had dropped the subscriptions. Without them a new sign-in from the provider choice
    // would not reach OnPassedAuthorization and the screen would not close.
    Subscribe();
    if (zavik::ProfileDrag* drag = ProfileDrag.Get()) drag->SetProfileToTop();
    if (AuthController* auth = Managers::Auth()) auth->SignOut();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->ShowSocialImediately();
}

void AuthStarterMenu::ReturnToProviderChoice() {
    engine::Log::Info("AuthStarter. Back to the provider choice");
    Subscribe();
    if (zavik::ProfileDrag* drag = ProfileDrag.Get()) drag->SetProfileToTop();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->ShowSocialImediately();
}

void AuthStarterMenu::OnPassedAuthorization(const HttpResponseResult& result) {
    engine::Log::Info("AuthStarter. OnPassedAuthorization");
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<DSession> stored = preferences ? preferences->Session() : std::nullopt;
    // The delete status is read from this reply, while the links examined further down come from
    // the session in the preferences.
    const DSession reply(result.DataAsText);
    // A profile marked for deletion stops the normal flow: neither the menu nor the link offer
    // opens, and the subscriptions stay in place.
    if (reply.DeleteStatus >= 1) {
        engine::Log::Info("AuthStarter delete status: " + std::to_string(reply.DeleteStatus));
        PopupController* popups = PopupController::Instance();
        SimplePopup* popup = popups ? popups->FindPopup(PopupType::RecoverProfile) : nullptr;
        if (popup != nullptr)
            popup->Show(std::any());
        else
            engine::Log::Error("AuthStarter. The scene has no RecoverProfile popup");
        return;
    }
    zavik::RegistrationScreen* screen = RegistrationScreen.Get();
    const bool appendShowed = preferences != nullptr && preferences->AppendShowed();
    const bool opened = screen != nullptr && screen->IsRegistrationOpened();
    // True when the stored session has a link beyond the guest. With no stored session it is
    // false, so the offer can still appear. Example: a guest-only session, no form open and
    // AppendShowed false leads to ShowGuestAppend; with AppendShowed true the menu opens.
    const bool social = stored && !stored->HasOnlyGuest() && !stored->HasNoSocial();
    if (appendShowed || opened || social || screen == nullptr) {
        StartGame();
        return;
    }
    // The timer stops but the subscriptions remain, because OnAppendResult has to hear how the
    // link went.
    CancelInvoke();
    screen->ShowGuestAppend();
}

void AuthStarterMenu::OnFailedVerifyToken(const HttpResponseResult& result) {
    engine::Log::Info("AuthStarter. OnFailedVerifyToken");
    // A refused login would be refused again, so it goes to the provider choice without using up a
    // retry.
    if (result.IsInvalidLoginAccreditation()) {
        CheckAuthPlatform();
        return;
    }
    GamePreferences* preferences = Managers::Preferences();
    if (preferences != nullptr && preferences->HasUserRating()) {
        // Failures one to three take the counter from 0 to 3, each scheduling another refresh. The
        // fourth finds it at 3 and opens the menu. The counter is not reset afterwards.
        if (_tokenCounter < _tokenMaxCount) {
            ++_tokenCounter;
            Invoke("CheckToken", kRetryDelay);
        } else if (_tokenCounter == _tokenMaxCount) {
            StartGameForce();
            if (zavik::TokenChecker* checker = TokenChecker.Get()) {
                // Connected before Run, so an early end of the session is not missed.
                // StartGameForce has already unsubscribed from AuthController, which leaves this
                // event as the way back to the provider choice.
                _sessionEnded = checker->SessionEnded.Subscribe([this] {
                    engine::Log::Info("AuthStarter. Session ended during the background check");
                    ReturnToProviderChoice();
                });
                checker->Run();
            }
        }
        return;
    }
    // Without a cached rating there is nothing to open the menu with, so the counter is left alone
    // and the retries have no limit.
    Invoke("CheckToken", kRetryDelay);
}

void AuthStarterMenu::OnFailedAuthorization(const HttpResponseResult&) {
    ShowAuthorization();
}

void AuthStarterMenu::OnAppendResult(const HttpResponseResult& result) {
    engine::Log::Info(std::string("AuthStarter. OnAppendResult ") + (result.Success ? "True" : "False"));
    if (result.Success) {
        StartGame();
        return;
    }
    // Other failures show no message here. The subscriptions stay live in both cases, so a further
    // attempt is still answered.
    if (result.Error.Code == kLinkRefusedCode)
        if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->ShowSocialAppenError();
}

}  // namespace zavik
