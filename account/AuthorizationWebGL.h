// The sign-in starter of a build embedded in a social network's web page: it signs in or up with
// what the host page's API hands over (VK, OK) or through the Facebook library, retries a failed
// sign-up every 0.5 s and hides the sign-in screen once a sign-in passes. It is placed only when
// the build names a social platform; nothing in the client calls its entry points.
#pragma once

#include <string>

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class RegistrationScreen;

class AuthorizationWebGL : public engine::Behaviour {
public:
    static constexpr float kRetryDelay = 0.5f;
    static constexpr float kGraphRetryDelay = 1.0f;

    engine::Ref<zavik::RegistrationScreen> RegistrationScreen;

    void SignIn();
    void SignUp();
    void Subscribe();
    void UnSubscribe();

    void SignUpVk();
    void SignInVk();
    void SignInOk();
    void SignUpOk();
    void SignUpFB();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnInitComplete();
    void OnUserInfoFB(const std::string& error, const std::string& json);
    void OnReceivedOwnerInfo(const std::string& response);
    void OnPassedAuthorization(const HttpResponseResult& result);
    void OnFailedAuthorization(const HttpResponseResult& result);

    engine::Connection _ownerInfo;
    engine::Connection _passed;
    engine::Connection _failed;
};

}  // namespace zavik
