// The background re-check of the scene "main" after a forced start with the cached profile: it
// refreshes the stored session every 1.5 s until a refresh passes, a sign-in or sign-up fails, or
// the session is gone. A 401 ends the session: the check stops and SessionEnded is raised, so the
// start-up road can send the user back to the provider choice.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class TokenChecker : public engine::Behaviour {
public:
    static constexpr float kRetryDelay = 1.5f;

    // Subscribes the three handlers and checks after 1.5 s.
    void Run();
    bool IsRunning() const { return _passed.Connected(); }

    engine::Event<> SessionEnded;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CheckToken();
    void Stop();
    void OnPassedAuthorization(const HttpResponseResult& result);
    void OnFailedVerifyToken(const HttpResponseResult& result);
    void OnFailedAuthorization(const HttpResponseResult& result);

    engine::Connection _passed;
    engine::Connection _failedToken;
    engine::Connection _failedAuthorization;
};

}  // namespace zavik
