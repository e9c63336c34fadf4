/*
 * Passes each provider's sign-up, sign-in and link request to the REST client; the classes keep no
 * state here and differ in the HttpController operation they name. Each request goes through
 * WithHttp, so the caller gets an answer even when the client does not exist. Sign-out takes
 * another road: it talks to the provider's own library and sends nothing to the REST client.
 */
#include "account/AuthPlatforms.h"

#include <type_traits>

#include "account/OKInterface.h"
#include "account/VKInterface.h"
#include "backend/HttpController.h"
#include "engine/device/SignInPlatforms.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

// Runs `send` on the REST client, or fails at once (status -1) when there is none.
template <class Callback, class Send>
void WithHttp(Callback& callback, Send send) {
    if (HttpController* http = Managers::Http()) {
        send(*http);
        return;
    }
    HttpResponseResult result;
    // This answer comes synchronously, before the calling SignUp, SignIn or Append returns, so a
    // caller must be ready for its callback to run inside the call.
    result.StatusCode = -1;
    // A session callback takes an optional session as well, which is empty on this path; a result
    // callback takes the reply alone. The test has to be made at compile time, because the branch
    // not chosen would not compile for the other type.
    if constexpr (std::is_invocable_v<Callback, const HttpResponseResult&, const std::optional<DSession>&>) {
        if (callback) callback(result, std::nullopt);
    } else {
        if (callback) callback(result);
    }
}

void SignOutPlayGames() {
    engine::PlayGamesPlatform& platform = engine::PlayGamesPlatform::Current();
    if (platform.IsAvailable()) platform.SignOut();
}

}  // namespace

// Expects parameters named p and callback in the method that uses it. The callback is moved inside
// the lambda, so when there is no client it is still whole for WithHttp to call. Capturing by
// reference is enough because WithHttp runs the lambda before it returns.
#define ZAVIK_SEND(operation) WithHttp(callback, [&](HttpController& http) { http.operation(p, std::move(callback)); })

void AuthPlatformEmailPassword::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUp);
}
void AuthPlatformEmailPassword::SignIn(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignIn);
}

void AuthPlatformGPG::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpGPG);
}
void AuthPlatformGPG::SignIn(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignInGPG);
}
void AuthPlatformGPG::Append(AuthParams p, ResultCallback callback) {
    ZAVIK_SEND(AppendGPG);
}
void AuthPlatformGPG::SignOut() {
    SignOutPlayGames();
}

void AuthPlatformFB::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpFB);
}
void AuthPlatformFB::Append(AuthParams p, ResultCallback callback) {
    ZAVIK_SEND(AppendFB);
}
void AuthPlatformFB::SignOut() {
    engine::FacebookPlatform& facebook = engine::FacebookPlatform::Current();
    if (facebook.IsInitialized()) {
        facebook.LogOut();
        return;
    }
    // Log-out has to wait for the library to be initialized. The lambda captures nothing and
    // fetches the platform again, so it does not depend on this object still existing when it
    // runs.
    facebook.Init([] { engine::FacebookPlatform::Current().LogOut(); });
}

void AuthPlatformVK::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpVK);
}
void AuthPlatformVK::Append(AuthParams p, ResultCallback callback) {
    ZAVIK_SEND(AppendVK);
}
void AuthPlatformVK::SignOut() {
    VKInterface::SignOut();
}

void AuthPlatformOK::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpOK);
}
void AuthPlatformOK::Append(AuthParams p, ResultCallback callback) {
    ZAVIK_SEND(AppendOK);
}
void AuthPlatformOK::SignOut() {
    OKInterfaceAndroid::SignOut();
}

void AuthPlatformGC::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpGC);
}
void AuthPlatformGC::Append(AuthParams p, ResultCallback callback) {
    ZAVIK_SEND(AppendGC);
}
void AuthPlatformGC::SignOut() {
    SignOutPlayGames();
}

void AuthPlatformWebGLVK::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpWebGLVK);
}
void AuthPlatformWebGLVK::SignIn(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignInWebGLVK);
}

void AuthPlatformWebGLOK::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpWebGLOK);
}
void AuthPlatformWebGLOK::SignIn(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignInWebGLOK);
}

void AuthPlatformApple::SignUp(AuthParams p, SessionCallback callback) {
    ZAVIK_SEND(SignUpApple);
}
void AuthPlatformApple::Append(AuthParams p, ResultCallback callback) {
    ZAVIK_SEND(AppendApple);
}

#undef ZAVIK_SEND

}  // namespace zavik
