/*
 * Obtains the local user's token in two passes. ReadGPGToken authenticates when nobody is signed
 * in, and its callback calls it again to build the parameters. The block raised in Start is
 * lowered here only when authentication fails.
 */
#include "account/HandleGPG.h"

#include "engine/device/SignInPlatforms.h"

namespace zavik {

void HandleGPG::Auth() {
    Start(false);
}

void HandleGPG::Append() {
    Start(true);
}

void HandleGPG::Start(bool append) {
    _append = append;
    ShowBlock();
    InitGPG();
    ReadGPGToken();
}

void HandleGPG::InitGPG() {
    engine::PlayGamesPlatform::Current().Initialize();
}

void HandleGPG::ReadGPGToken() {
    engine::PlayGamesPlatform& platform = engine::PlayGamesPlatform::Current();
    if (!platform.IsAuthenticated()) {
        platform.Authenticate([self = engine::Ref<HandleGPG>(this)](bool success) {
            HandleGPG* handler = self.Get();
            if (handler == nullptr) return;
            // The platform's own state is checked besides the success flag. Without that, a
            // reported success with no signed-in user would enter ReadGPGToken again and start
            // another authentication, possibly without end.
            if (success && engine::PlayGamesPlatform::Current().IsAuthenticated())
                handler->ReadGPGToken();
            else
                handler->HideBlock();
        });
        return;
    }
    const engine::PlayGamesPlatform::LocalUser user = platform.User();
    AuthParams params;
    params.Type = AuthType::gpg;
    params.IdToken = user.IdToken;
    params.UserName = user.DisplayName;
    params.AvatarURL = user.ImageUrl;
    Finish(params);
}

}  // namespace zavik
