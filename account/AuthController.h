// The one sign-in service. It runs the five account operations (token refresh, sign-in, sign-up,
// linking a further provider, sign-out) through a provider chosen by AuthType, owns the stored
// session (always through GamePreferences), hands each new session to the socket and reports
// every outcome through its five events.
//
// One operation runs at a time: another asked for meanwhile is dropped without an event. Three
// outcomes differ from a plain "drop or wait":
//   - an operation that can never be answered (no provider for the type, a link the provider has
//     no request for, a guest proof without the secret) sends nothing, leaves the controller free
//     and raises its failure event at once with status -1;
//   - a sign-out asked for while an operation runs is kept, not dropped (the screens that ask for
//     it already show the user as signed out). When the operation completes, the sign-out is done
//     first; then the operation's one event is raised, a passing answer being neither stored nor
//     handed to the socket and reported as its failure with status -1;
//   - a too-old client (error code 9) raises LegacyClient instead of a failure event.
// Log lines never carry a token or any other credential.
#pragma once

#include <functional>

#include <memory>
#include <optional>

#include "account/IAuthPlatform.h"
#include "account/records/AuthParams.h"
#include "account/records/AuthType.h"
#include "account/records/DSession.h"
#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/services/IAuthorizationState.h"

namespace zavik {

class AuthController : public engine::Behaviour, public IAuthorizationState {
public:
    static const char* ClassName() { return "AuthController"; }
    static constexpr int kLegacyClientCode = 9;

    // Marks the user as not signed in; called once by the service holder.
    virtual void Init();

    bool IsAuthorized() const override { return _isAuthorized; }
    void SetIsAuthorized(bool value) { _isAuthorized = value; }
    bool IsBusy() const { return _isBusy; }
    bool IsSignOutPending() const { return _signOutPending; }

    void RefreshToken();
    void SignIn(AuthParams params);
    void SignUp(AuthParams params);
    void Append(AuthParams params);
    void SignOut();

    // A new provider for the type; nothing for `none` or an unknown value.
    static std::unique_ptr<IAuthPlatform> CreateAuthPlatform(AuthType type);

    // Raised after a passed token refresh, sign-in or sign-up; subscribers test `Success` themselves.
    engine::Event<const HttpResponseResult&> PassedAuthorization;
    engine::Event<const HttpResponseResult&> FailedVerifyToken;
    engine::Event<const HttpResponseResult&> FailedAuthorization;
    engine::Event<const HttpResponseResult&> AppendResult;
    engine::Event<const HttpResponseResult&> LegacyClient;

    // Subscribes to PassedAuthorization. A subscriber that starts after the user is already signed
    // in is told at once, with the result of that sign-in, so a quick sign-in is not missed.
    [[nodiscard]] engine::Connection SubscribePassedAuthorization(
        std::function<void(const HttpResponseResult&)> handler);

    // IAuthorizationState.
    engine::Event<const HttpResponseResult&>& PassedAuthorizationEvent() override { return PassedAuthorization; }

    virtual void OnPassedAuthorization(const HttpResponseResult& result);
    virtual void OnFailedVerifyToken(const HttpResponseResult& result);
    virtual void OnFailedAuthorization(const HttpResponseResult& result);
    virtual void OnAppenResult(const HttpResponseResult& result);
    virtual void OnLegacyClient(const HttpResponseResult& result);

private:
    enum class Kind { SignIn, SignUp };
    void StartSession(Kind kind, AuthParams params);
    void CompleteSession(const AuthParams& params, const HttpResponseResult& result,
                         const std::optional<DSession>& session);
    void CompleteRefresh(const HttpResponseResult& result, const std::optional<DSession>& session);
    void CompleteAppend(const AuthParams& params, const HttpResponseResult& result);
    // Clears the busy flag and carries out a kept sign-out; true when one was carried out.
    bool Finish();
    void DoSignOut();
    void HandToSocket(const DSession& session);

    static HttpResponseResult Unanswerable();
    static HttpResponseResult CancelledBySignOut(const HttpResponseResult& result);

    bool _isAuthorized = false;
    HttpResponseResult _lastPassedAuthorization;
    bool _isBusy = false;
    bool _signOutPending = false;
    std::unique_ptr<IAuthPlatform> _authPlatform;
};

}  // namespace zavik
