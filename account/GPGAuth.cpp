/*
 * Drives the games platform's shared object and reports each outcome to the log alone. The
 * callbacks capture nothing from the component, so they stay valid if it is destroyed while a
 * sign-in is running. ReadToken does not initialise the platform itself; InitAuth does.
 */
#include "account/GPGAuth.h"

#include "engine/core/Log.h"
#include "engine/device/SignInPlatforms.h"

namespace zavik {

void GPGAuth::InitAuth() {
    engine::PlayGamesPlatform& platform = engine::PlayGamesPlatform::Current();
    platform.Initialize();
    platform.Authenticate([](bool success) {
        if (success)
            engine::Log::Info(">>>>>>>>>>>>>  GPGAuth2.InitAuth SUCCESS str: True");
        else
            engine::Log::Info("Error on Social Authenticate: not signed in");
    });
}

void GPGAuth::ReadToken() {
    engine::PlayGamesPlatform& platform = engine::PlayGamesPlatform::Current();
    if (platform.IsAuthenticated()) {
        engine::Log::Info("GPGAuth. ReadToken: a user is signed in");
        return;
    }
    // The interactive attempt is nested in the silent one's callback, so it starts only once the
    // silent result is known to be a failure.
    platform.AuthenticateSilently([](bool silent) {
        if (silent) {
            engine::Log::Info("GPGAuth. ReadToken: signed in silently");
            return;
        }
        engine::PlayGamesPlatform::Current().Authenticate([](bool interactive) {
            engine::Log::Info(std::string("GPGAuth. ReadToken: interactive sign-in ") +
                              (interactive ? "passed" : "failed"));
        });
    });
}

void GPGAuth::SignOut() {
    engine::PlayGamesPlatform::Current().SignOut();
}

}  // namespace zavik
