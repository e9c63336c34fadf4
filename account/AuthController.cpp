/*
 * Carries refresh, sign-in, sign-up and link requests from a busy check, through an asynchronous
 * send, to a Complete method. Each completion starts with Finish, which frees the controller and
 * runs a waiting sign-out before anything is stored or reported. The outcome then goes to
 * GamePreferences and the socket, and to one of the On methods, which log it and raise its event.
 * The callbacks hold an engine::Ref to the controller, so an answer that arrives after its
 * destruction is dropped.
 */
#include "account/AuthController.h"

#include <string>
#include <utility>

#include "account/AuthPlatformUUIDIOS.h"
#include "account/AuthPlatforms.h"
#include "backend/HttpController.h"
#include "backend/WebSocketController.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/json/JsonEnum.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

std::string PlatformName(AuthType type) {
    return engine::EnumToName(type, kAuthTypeNames);
}

}  // namespace

void AuthController::Init() {
    _isAuthorized = false;
}

// Makes a new provider on each call, owned by the caller. The switch has no default, so `none` and
// values outside the enum both reach the null return, which callers must test for.
std::unique_ptr<IAuthPlatform> AuthController::CreateAuthPlatform(AuthType type) {
    switch (type) {
        case AuthType::ep: return std::make_unique<AuthPlatformEmailPassword>();
        case AuthType::uuid_ios: return std::make_unique<AuthPlatformUUIDIOS>();
        case AuthType::gpg: return std::make_unique<AuthPlatformGPG>();
        case AuthType::fb: return std::make_unique<AuthPlatformFB>();
        case AuthType::vk: return std::make_unique<AuthPlatformVK>();
        case AuthType::ok: return std::make_unique<AuthPlatformOK>();
        case AuthType::gc: return std::make_unique<AuthPlatformGC>();
        case AuthType::webgl_vk: return std::make_unique<AuthPlatformWebGLVK>();
        case AuthType::webgl_ok: return std::make_unique<AuthPlatformWebGLOK>();
        case AuthType::apple: return std::make_unique<AuthPlatformApple>();
        case AuthType::none: break;
    }
    return nullptr;
}

HttpResponseResult AuthController::Unanswerable() {
    HttpResponseResult result;
    result.StatusCode = -1;
    return result;
}

// Works on a copy and changes two fields only: a passed answer with status 200 becomes a failed
// one with status -1, while its data stays readable to listeners.
HttpResponseResult AuthController::CancelledBySignOut(const HttpResponseResult& result) {
    HttpResponseResult cancelled = result;
    cancelled.Success = false;
    cancelled.StatusCode = -1;
    return cancelled;
}

// --- operations ----------------------------------------------------------------------------------

void AuthController::RefreshToken() {
    if (_isBusy) return;
    HttpController* http = Managers::Http();
    if (http == nullptr) return OnFailedVerifyToken(Unanswerable());
    // Set before the request is sent. If the answer came back during the call itself, setting it
    // afterwards would undo the clearing in Finish and block later operations.
    _isBusy = true;
    http->RefreshToken([self = engine::Ref<AuthController>(this)](const HttpResponseResult& result,
                                                                  const std::optional<DSession>& session) {
        if (AuthController* controller = self.Get()) controller->CompleteRefresh(result, session);
    });
}

void AuthController::SignIn(AuthParams params) {
    StartSession(Kind::SignIn, std::move(params));
}

void AuthController::SignUp(AuthParams params) {
    StartSession(Kind::SignUp, std::move(params));
}

void AuthController::StartSession(Kind kind, AuthParams params) {
    if (_isBusy) return;
    std::unique_ptr<IAuthPlatform> platform = CreateAuthPlatform(params.Type);
    const auto operation = kind == Kind::SignIn ? IAuthPlatform::Operation::SignIn : IAuthPlatform::Operation::SignUp;
    // Asked before the busy flag is set: a provider that never calls back would otherwise leave
    // the controller busy for good.
    if (!platform || !platform->CanAnswer(operation)) {
        engine::Log::Warning("AuthController. No " + PlatformName(params.Type) + " sign-in can be sent");
        return OnFailedAuthorization(Unanswerable());
    }
    _isBusy = true;
    // Held as a member so that the provider outlives this call while its request runs. It is
    // replaced when the next operation starts.
    _authPlatform = std::move(platform);
    // The callback keeps its own copy of the parameters, because the completion needs their Type.
    // Fields that the provider fills in on its copy, such as the confirmation, do not show up in
    // this one.
    auto done = [self = engine::Ref<AuthController>(this), params](const HttpResponseResult& result,
                                                                   const std::optional<DSession>& session) {
        if (AuthController* controller = self.Get()) controller->CompleteSession(params, result, session);
    };
    if (kind == Kind::SignIn)
        _authPlatform->SignIn(params, std::move(done));
    else
        _authPlatform->SignUp(params, std::move(done));
}

void AuthController::Append(AuthParams params) {
    if (_isBusy) return;
    std::unique_ptr<IAuthPlatform> platform = CreateAuthPlatform(params.Type);
    // AuthPlatformUUIDIOS shows why this test matters: its Append is empty and would never call
    // back, and its CanAnswer returns false for a link.
    if (!platform || !platform->CanAnswer(IAuthPlatform::Operation::Append)) {
        engine::Log::Warning("AuthController. No " + PlatformName(params.Type) + " link can be sent");
        return OnAppenResult(Unanswerable());
    }
    _isBusy = true;
    _authPlatform = std::move(platform);
    _authPlatform->Append(params, [self = engine::Ref<AuthController>(this), params](const HttpResponseResult& result) {
        if (AuthController* controller = self.Get()) controller->CompleteAppend(params, result);
    });
}

void AuthController::SignOut() {
    if (_isBusy) {
        // Several requests during one operation set the same flag, so they lead to a single
        // sign-out.
        _signOutPending = true;
        return;
    }
    DoSignOut();
}

// --- completions ---------------------------------------------------------------------------------

bool AuthController::Finish() {
    // Cleared before any event is raised, so that a listener can start the next operation from its
    // handler.
    _isBusy = false;
    if (!_signOutPending) return false;
    _signOutPending = false;
    DoSignOut();
    return true;
}

void AuthController::CompleteSession(const AuthParams& params, const HttpResponseResult& result,
                                     const std::optional<DSession>& session) {
    const bool signedOut = Finish();
    GamePreferences* preferences = Managers::Preferences();
    // Only a passed answer is rewritten. A failed one goes on below with its own status and error,
    // even though the sign-out has been done.
    if (result.Success && signedOut) return OnFailedAuthorization(CancelledBySignOut(result));
    if (result.Success) {
        // When the request layer supplies no parsed session, it is built from the answer's text.
        const DSession stored = session ? *session : DSession(result.DataAsText);
        if (preferences) {
            // Stored before the event, so listeners of a passed sign-in read the new session and
            // provider. CompleteRefresh uses the opposite order.
            preferences->SetSession(stored);
            preferences->SetCurrentAuthPlatform(params.Type);
        }
        OnPassedAuthorization(result);
        HandToSocket(stored);
        return;
    }
    // Tested ahead of the general failure, so a too-old client raises one event and leaves the
    // session mark in the preferences as it was.
    if (result.Error.Code == kLegacyClientCode) return OnLegacyClient(result);
    // Only rejected credentials clear the mark. Other failures, such as a lost connection, say
    // nothing about the stored session.
    if (result.IsInvalidLoginAccreditation() && preferences) preferences->SetHasSession(false);
    OnFailedAuthorization(result);
}

void AuthController::CompleteRefresh(const HttpResponseResult& result, const std::optional<DSession>& session) {
    const bool signedOut = Finish();
    GamePreferences* preferences = Managers::Preferences();
    if (result.Success && signedOut) return OnFailedVerifyToken(CancelledBySignOut(result));
    if (result.Success) {
        // Listeners of a passed refresh still read the previous session.
        OnPassedAuthorization(result);
        const DSession stored = session ? *session : DSession(result.DataAsText);
        // The current provider is not written here, since a refresh renews the session without
        // changing how the user signed in.
        if (preferences) preferences->SetSession(stored);
        HandToSocket(stored);
        return;
    }
    if (result.Error.Code == kLegacyClientCode) return OnLegacyClient(result);
    if (result.IsInvalidLoginAccreditation() && preferences) preferences->SetHasSession(false);
    OnFailedVerifyToken(result);
}

// A passed link makes the added provider the current one. The session, the socket and the
// authorized flag are left alone.
void AuthController::CompleteAppend(const AuthParams& params, const HttpResponseResult& result) {
    const bool signedOut = Finish();
    if (result.Success && signedOut) return OnAppenResult(CancelledBySignOut(result));
    if (result.Success)
        if (GamePreferences* preferences = Managers::Preferences()) preferences->SetCurrentAuthPlatform(params.Type);
    OnAppenResult(result);
}

// Raises none of the controller's events. The stored provider type must be read before it is reset
// to `none` below, as it decides which provider is signed out.
void AuthController::DoSignOut() {
    GamePreferences* preferences = Managers::Preferences();
    const AuthType stored = preferences ? preferences->CurrentAuthPlatform() : AuthType::none;
    engine::Log::Info("AuthManager SignOut CurrentAuthPlatform: " + PlatformName(stored));
    // The provider is made from the stored type and not taken from _authPlatform, which is empty
    // if no operation has used a provider since the controller was created.
    if (std::unique_ptr<IAuthPlatform> platform = CreateAuthPlatform(stored)) platform->SignOut();
    _isAuthorized = false;
    if (preferences) {
        preferences->SetHasSession(false);
        preferences->SetUserRating(std::nullopt);
        preferences->SetCurrentAuthPlatform(AuthType::none);
    }
    if (WebSocketController* ws = Managers::WS()) ws->Disconnect();
}

void AuthController::HandToSocket(const DSession& session) {
    if (WebSocketController* ws = Managers::WS()) {
        // The session has to be in place before Connect, so that the connection is opened for the
        // new user.
        ws->SetSession(session);
        ws->Connect();
    }
}

// --- events --------------------------------------------------------------------------------------

void AuthController::OnPassedAuthorization(const HttpResponseResult& result) {
    engine::Log::Info("Auth Passed");
    // The flag and the result are both set before the event, so a handler that subscribes another
    // listener during it already gets the replay.
    _isAuthorized = true;
    _lastPassedAuthorization = result;
    PassedAuthorization.Invoke(result);
}

engine::Connection AuthController::SubscribePassedAuthorization(
    std::function<void(const HttpResponseResult&)> handler) {
    // The replay runs inside this call, before the connection is returned, so the handler must not
    // rely on its connection being stored yet.
    if (_isAuthorized) handler(_lastPassedAuthorization);
    return PassedAuthorization.Subscribe(std::move(handler));
}

void AuthController::OnFailedVerifyToken(const HttpResponseResult& result) {
    engine::Log::Info("Auth Failed (token)");
    _isAuthorized = false;
    FailedVerifyToken.Invoke(result);
}

void AuthController::OnFailedAuthorization(const HttpResponseResult& result) {
    engine::Log::Info("Auth Failed");
    _isAuthorized = false;
    FailedAuthorization.Invoke(result);
}

// The only outcome that leaves _isAuthorized unchanged: a link that fails does not sign the user
// out.
void AuthController::OnAppenResult(const HttpResponseResult& result) {
    engine::Log::Info(std::string("Auth Append Result: ") + (result.Success ? "True" : "False"));
    AppendResult.Invoke(result);
}

void AuthController::OnLegacyClient(const HttpResponseResult& result) {
    engine::Log::Info("Auth Legacy Client");
    _isAuthorized = false;
    LegacyClient.Invoke(result);
}

}  // namespace zavik
