// The VK sign-in button, through the VK plug-in: signs the plug-in out, then either takes the
// token of a user it still reports signed in or signs in and waits for its "auth_pass" message.
// The plug-in's events are subscribed once per component, so a tap after an error does not
// double the handling.
#pragma once

#include <string>

#include "account/ProviderHandler.h"
#include "engine/core/Event.h"

namespace zavik {

class HandleVKontakte : public ProviderHandler {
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
