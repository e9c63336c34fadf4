// The OK sign-in button, through the OK plug-in: signs the plug-in out, signs in and waits for its
// "auth_pass" message, whose JSON object holds the access token and the session key. A plug-in
// that still reports a signed-in user after the sign-out is signed in again the same way: it
// hands no token outside the message. The plug-in's events are subscribed once per component.
#pragma once

#include <string>

#include "account/ProviderHandler.h"
#include "engine/core/Event.h"

namespace zavik {

class HanfleOdnoklassniki : public ProviderHandler {
public:
    void Auth();
    void Append();
    void LogOut();

    bool IsSubscribed() const { return _passed.Connected(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Begin(bool append);
    void OnPassed(const std::string& reply);
    void OnError(const std::string& error);

    engine::Connection _passed;
    engine::Connection _error;
};

}  // namespace zavik
