// A start-up controller for the scene "main" that runs only where a scene places it: it holds the
// menu back behind the loading look, refreshes the stored session 1.8 s after it starts and
// retries on failure (every 1.5 s three times, then every 5 s without end, the start screen
// hidden at the third failure so offline play can go on). A refused sign-in shows the provider
// choice.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class RegistrationScreen;

class AuthorizationAndroid : public engine::Behaviour {
public:
    static constexpr float kFirstDelay = 1.8f;
    static constexpr float kRetryDelay = 1.5f;
    static constexpr float kLongRetryDelay = 5.0f;
    static constexpr float kSignInRetryDelay = 3.0f;

    engine::Ref<zavik::RegistrationScreen> RegistrationScreen;

    int Counter() const { return _counter; }
    bool IsSubscribed() const { return _passed.Connected(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void StartAuth();
    void OnPassedAuthorization(const HttpResponseResult& result);
    void OnFailedVerifyToken(const HttpResponseResult& result);
    void OnFailedAuthorization(const HttpResponseResult& result);

    int _counter = 0;
    int _maxCount = 3;
    engine::Connection _passed;
    engine::Connection _failedToken;
    engine::Connection _failedAuthorization;
};

}  // namespace zavik
