// The start-up controller of the scene "main": it holds the menu back behind the loading look,
// refreshes the stored session 3 s after the scene starts (retrying every 1.5 s), and then opens
// the menu, the provider choice, the guest link offer or the recovery popup. With a cached profile
// the fourth failed refresh opens the menu anyway (offline play works) and the background check
// goes on; without one the loading look stays and the retries do not end. It also handles log-out.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class RegistrationScreen;
class MenuAnimations;
class WarningPopupAnim;
class HandleGuestIOS;
class ProfileDrag;
class TokenChecker;

class AuthStarterMenu : public engine::Behaviour {
public:
    static constexpr float kFirstCheckDelay = 3.0f;
    static constexpr float kRetryDelay = 1.5f;
    static constexpr int kLinkRefusedCode = 11;

    engine::Ref<zavik::RegistrationScreen> RegistrationScreen;
    engine::Ref<zavik::MenuAnimations> MenuAnimations;
    engine::Ref<WarningPopupAnim> LogOutWarning;
    engine::Ref<zavik::HandleGuestIOS> HandleGuestIOS;
    engine::Ref<zavik::ProfileDrag> ProfileDrag;
    engine::Ref<zavik::TokenChecker> TokenChecker;

    void LogOutTry();
    void LogOut();
    // Hides the log-out confirmation without logging out.
    void LogOutCancel();
    void StartGame();
    void ShowAuthorization();
    void CheckAuthPlatform();
    // The steps of log-out once the session is already gone: the road listens again and the
    // provider choice shows at once.
    void ReturnToProviderChoice();

    int TokenCounter() const { return _tokenCounter; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void CheckToken();
    void StartGameForce();
    void OnPassedAuthorization(const HttpResponseResult& result);
    void OnFailedVerifyToken(const HttpResponseResult& result);
    void OnFailedAuthorization(const HttpResponseResult& result);
    void OnAppendResult(const HttpResponseResult& result);

    int _tokenCounter = 0;
    int _tokenMaxCount = 3;
    engine::Connection _passed;
    engine::Connection _failedToken;
    engine::Connection _failedAuthorization;
    engine::Connection _append;
    engine::Connection _sessionEnded;
    engine::Connection _guestAppendFailed;
};

}  // namespace zavik
