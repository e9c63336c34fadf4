/*
 * Signs the player in through the social network named in the game settings. SignIn makes the
 * first attempt, each network's branch collects its identity data, and the request goes to
 * AuthController. Success hides the screen, while failure comes back through SignUp after a delay.
 * Subscribe has to be called before SignIn: the retry depends on it, and so does the OK sign-up,
 * which continues in an event.
 */
#include "account/AuthorizationWebGL.h"

#include "account/AuthController.h"
#include "account/HandleFacebook.h"
#include "account/RegistrationScreen.h"
#include "account/SocialApiListener.h"
#include "account/SocialApiManager.h"
#include "account/records/FirstResponseVK.h"
#include "account/records/OwnerInfoSocial.h"
#include "engine/core/Log.h"
#include "engine/device/SignInPlatforms.h"
#include "engine/json/Json.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

// Missing settings count as OFF, for which both SignIn and SignUp do nothing.
SocialPlatform Platform() {
    const GameSettings* settings = Managers::Settings();
    return settings ? settings->SocialPlatform : SocialPlatform::OFF;
}

// The pointer is borrowed from the manager and fetched anew for each use; null means there is no
// manager, and the callers then give up quietly.
SocialApi* Api() {
    SocialApiManager* manager = Managers::SocialApi();
    return manager ? &manager->Api() : nullptr;
}

}  // namespace

void AuthorizationWebGL::Awake() {
    RegisterInvoke("SignUp", [this] { SignUp(); });
    RegisterInvoke("SignUpFB", [this] { SignUpFB(); });
}

void AuthorizationWebGL::OnDestroy() {
    UnSubscribe();
}

// The networks start differently: VK goes straight to sign-up, OK tries sign-in first, and FB must
// initialize its library before anything else.
void AuthorizationWebGL::SignIn() {
    switch (Platform()) {
        case SocialPlatform::VK: SignUpVk(); break;
        case SocialPlatform::OK: SignInOk(); break;
        case SocialPlatform::FB:
            // The answer may come after this component is gone, so the callback holds a Ref and
            // checks it instead of using this.
            engine::FacebookPlatform::Current().Init([self = engine::Ref<AuthorizationWebGL>(this)] {
                if (AuthorizationWebGL* starter = self.Get()) starter->OnInitComplete();
            });
            break;
        case SocialPlatform::OFF: break;
    }
}

// Also the retry step, found by its name. For FB it goes straight to the profile query, so it
// relies on SignIn having initialized the library and logged the user in.
void AuthorizationWebGL::SignUp() {
    switch (Platform()) {
        case SocialPlatform::VK: SignUpVk(); break;
        case SocialPlatform::OK: SignUpOk(); break;
        case SocialPlatform::FB: SignUpFB(); break;
        case SocialPlatform::OFF: break;
    }
}

void AuthorizationWebGL::SignUpVk() {
    SocialApi* api = Api();
    AuthController* auth = Managers::Auth();
    if (api == nullptr || auth == nullptr) return;
    const FirstResponseVK first(api->GetFirstApiResult());
    AuthParams params;
    params.Type = AuthType::webgl_vk;
    params.AuthKey = api->GetAuthKey();
    params.SocialId = api->GetUserId();
    params.UserName = first.FirstName.value_or("");
    params.AvatarURL = first.Photo.value_or("");
    auth->SignUp(params);
}

void AuthorizationWebGL::SignInVk() {
    SocialApi* api = Api();
    AuthController* auth = Managers::Auth();
    if (api == nullptr || auth == nullptr) return;
    AuthParams params;
    params.Type = AuthType::webgl_vk;
    params.AuthKey = api->GetAuthKey();
    params.SocialId = api->GetUserId();
    auth->SignIn(params);
}

void AuthorizationWebGL::SignInOk() {
    SocialApi* api = Api();
    AuthController* auth = Managers::Auth();
    if (api == nullptr || auth == nullptr) return;
    AuthParams params;
    params.Type = AuthType::webgl_ok;
    params.AuthKey = api->GetAuthKey();
    params.SocialId = api->GetUserId();
    // OK requests carry a session key in addition to the fields that VK sends.
    params.SessionKey = api->GetSessionKey();
    auth->SignIn(params);
}

void AuthorizationWebGL::SignUpOk() {
    // Only asks for the owner's data. The sign-up request itself is sent by OnReceivedOwnerInfo
    // when the listener's event arrives.
    if (SocialApi* api = Api()) api->GetFullOwnerInfo();
}

void AuthorizationWebGL::OnReceivedOwnerInfo(const std::string& response) {
    SocialApi* api = Api();
    AuthController* auth = Managers::Auth();
    if (api == nullptr || auth == nullptr) return;
    // The response supplies the name and photo; the user id and keys are read from the API again.
    const OwnerInfoSocial owner(response);
    AuthParams params;
    params.Type = AuthType::webgl_ok;
    params.AuthKey = api->GetAuthKey();
    params.SocialId = api->GetUserId();
    params.SessionKey = api->GetSessionKey();
    params.UserName = owner.FirstName.value_or("");
    params.AvatarURL = owner.Photo.value_or("");
    auth->SignUp(params);
}

void AuthorizationWebGL::OnInitComplete() {
    engine::FacebookPlatform& facebook = engine::FacebookPlatform::Current();
    // A user who is already logged in skips the log-in request and goes on to the profile query.
    if (facebook.IsLoggedIn()) {
        SignUpFB();
        return;
    }
    facebook.LogIn({"public_profile", "email", "user_friends"},
                   [self = engine::Ref<AuthorizationWebGL>(this)](const auto&) {
                       engine::Log::Info("AuthorizationWebGL HandleResult For Facebook ");
                       AuthorizationWebGL* starter = self.Get();
                       // The callback ignores the result it is given and asks the library for the
                       // log-in state. If the user is still not logged in, the attempt ends here
                       // with no retry.
                       if (starter != nullptr && engine::FacebookPlatform::Current().IsLoggedIn()) starter->SignUpFB();
                   });
}

void AuthorizationWebGL::SignUpFB() {
    engine::FacebookPlatform::Current().Graph(HandleFacebook::kGraphQuery,
                                              [self = engine::Ref<AuthorizationWebGL>(this)](const auto& result) {
                                                  if (AuthorizationWebGL* starter = self.Get())
                                                      starter->OnUserInfoFB(result.Error, result.Json);
                                              });
}

void AuthorizationWebGL::OnUserInfoFB(const std::string& error, const std::string& json) {
    engine::Log::Info("FB GetPlayerInfoCallback");
    if (!error.empty()) {
        engine::Log::Info("Facebook error: " + error);
        // This failure happens before AuthController is involved, so no failure event would
        // follow; the query has to schedule its own retry. There is no limit on the number of
        // tries.
        Invoke("SignUpFB", kGraphRetryDelay);
        return;
    }
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) return;
    const engine::JsonNode reply = engine::JsonNode::ParseOrEmpty(json);
    // The id and token come from the library's current access token, not from the profile reply.
    const engine::FacebookPlatform::AccessToken token = engine::FacebookPlatform::Current().CurrentAccessToken();
    AuthParams params;
    params.Type = AuthType::fb;
    params.SocialId = token.UserId;
    params.AccessToken = token.Token;
    const engine::JsonNode firstName = reply["first_name"];
    // The default applies when the field is absent: a reply with first_name "Ann" gives "Ann", and
    // one without the field gives "guest".
    params.UserName = firstName.IsAbsent() ? "guest" : firstName.AsText();
    params.AvatarURL = HandleFacebook::MyDeserializePictureURL(reply);
    engine::Log::Info("FB GetPlayerInfoCallback userImgUrl: " + params.AvatarURL);
    auth->SignUp(params);
}

void AuthorizationWebGL::Subscribe() {
    // The two parts are independent. Without the listener, just the OK sign-up loses its
    // continuation; the authorization results still arrive.
    if (SocialApiListener* listener = SocialApiListener::instance.Get())
        _ownerInfo = listener->onReceivedFullOwnerInfoEventHandler.Subscribe(
            [this](const std::string& response) { OnReceivedOwnerInfo(response); });
    if (AuthController* auth = Managers::Auth()) {
        _passed =
            auth->PassedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnPassedAuthorization(r); });
        _failed =
            auth->FailedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnFailedAuthorization(r); });
    }
}

void AuthorizationWebGL::UnSubscribe() {
    _ownerInfo.Disconnect();
    _passed.Disconnect();
    _failed.Disconnect();
}

void AuthorizationWebGL::OnPassedAuthorization(const HttpResponseResult&) {
    // Later authorization events then no longer reach this class, so a failure after this point
    // cannot start another sign-up.
    UnSubscribe();
    if (zavik::RegistrationScreen* screen = RegistrationScreen.Get()) screen->Hide();
}

void AuthorizationWebGL::OnFailedAuthorization(const HttpResponseResult&) {
    // Refusals and other failures are treated alike and repeated without limit. The retry calls
    // SignUp, not SignIn, so for OK a failed sign-in turns into a registration with the owner's
    // name and photo.
    Invoke("SignUp", kRetryDelay);
}

}  // namespace zavik
