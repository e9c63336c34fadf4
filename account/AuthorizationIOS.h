// A start-up controller that walks the guest profiles of the device keychain: with a stored session
// it refreshes it, without one it signs in to the stored guests in turn, the current one first.
// Nothing starts it on its own: whoever places it calls Subscribe and StartAuth.
#pragma once

#include <deque>
#include <optional>

#include "account/KeychainProfile.h"
#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class RegistrationScreen;
class MenuAnimations;

class AuthorizationIOS : public engine::Behaviour {
public:
    engine::Ref<zavik::RegistrationScreen> RegistrationScreen;
    engine::Ref<zavik::MenuAnimations> MenuAnimations;

    void Subscribe();
    void Unsubscribe();
    void StartAuth();
    int Counter() const { return _counter; }
    bool IsSubscribed() const { return _passed.Connected(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void TryNextProfile();
    void TryCurrentProfile();
    void OnPassedAuthorization(const HttpResponseResult& result);
    void OnFailedVerifyToken(const HttpResponseResult& result);
    void OnFailedAuthorization(const HttpResponseResult& result);

    std::deque<KeychainProfile> _profiles;
    std::optional<KeychainProfile> _currentProfile;
    int _counter = 0;
    int _maxCount = 3;
    engine::Connection _passed;
    engine::Connection _failedToken;
    engine::Connection _failedAuthorization;
};

}  // namespace zavik
