// The sign-in controller: it keeps the signed-in flag (set by a passed authorization; cleared by
// Init, a failed token check, a failed sign-in and a legacy client) and raises the five sign-in
// events, which other services subscribe to and tests raise.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/services/IAuthorizationState.h"

namespace zavik {

class AuthController : public engine::Behaviour, public IAuthorizationState {
public:
    static const char* ClassName() { return "AuthController"; }

    // Marks the user as not signed in and does nothing else.
    virtual void Init();

    bool IsAuthorized() const override { return _isAuthorized; }

    // Raised after a passed token refresh, sign-in or sign-up; subscribers test `Success` themselves.
    engine::Event<const HttpResponseResult&> PassedAuthorization;
    engine::Event<const HttpResponseResult&> FailedVerifyToken;
    engine::Event<const HttpResponseResult&> FailedAuthorization;
    engine::Event<const HttpResponseResult&> AppendResult;
    engine::Event<const HttpResponseResult&> LegacyClient;

    // IAuthorizationState.
    engine::Event<const HttpResponseResult&>& PassedAuthorizationEvent() override { return PassedAuthorization; }

    virtual void OnPassedAuthorization(const HttpResponseResult& result);
    virtual void OnFailedVerifyToken(const HttpResponseResult& result);
    virtual void OnFailedAuthorization(const HttpResponseResult& result);
    virtual void OnAppenResult(const HttpResponseResult& result);
    virtual void OnLegacyClient(const HttpResponseResult& result);

private:
    bool _isAuthorized = false;
};

}  // namespace zavik
