// The account providers other than the device guest (AuthPlatformUUIDIOS.h). Each is a few lines
// that pick the provider's REST request, so they are kept together here. For fb, gc, vk, ok and
// apple the sign-in sends the sign-up request. Links exist for gpg, fb, gc, vk, ok and apple.
// Sign-out ends the provider's own session where the provider has one on this device: fb logs
// the social network's library out, gc and gpg sign the games service out (so the next user of
// the device does not inherit the account); the vk and ok libraries are Android plug-ins, with
// nothing to end on a desktop.
#pragma once

#include "account/IAuthPlatform.h"

namespace zavik {

class AuthPlatformEmailPassword : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override;
    void Append(AuthParams, ResultCallback) override {}
    void SignOut() override {}
    bool CanAnswer(Operation operation) const override { return operation != Operation::Append; }
};

class AuthPlatformGPG : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override;
    void Append(AuthParams p, ResultCallback callback) override;
    void SignOut() override;
};

class AuthPlatformFB : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override { SignUp(std::move(p), std::move(callback)); }
    void Append(AuthParams p, ResultCallback callback) override;
    void SignOut() override;
};

class AuthPlatformVK : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override { SignUp(std::move(p), std::move(callback)); }
    void Append(AuthParams p, ResultCallback callback) override;
    void SignOut() override;
};

class AuthPlatformOK : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override { SignUp(std::move(p), std::move(callback)); }
    void Append(AuthParams p, ResultCallback callback) override;
    void SignOut() override;
};

class AuthPlatformGC : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override { SignUp(std::move(p), std::move(callback)); }
    void Append(AuthParams p, ResultCallback callback) override;
    void SignOut() override;
};

class AuthPlatformWebGLVK : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override;
    void Append(AuthParams, ResultCallback) override {}
    void SignOut() override {}
    bool CanAnswer(Operation operation) const override { return operation != Operation::Append; }
};

class AuthPlatformWebGLOK : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override;
    void Append(AuthParams, ResultCallback) override {}
    void SignOut() override {}
    bool CanAnswer(Operation operation) const override { return operation != Operation::Append; }
};

class AuthPlatformApple : public IAuthPlatform {
public:
    void SignUp(AuthParams p, SessionCallback callback) override;
    void SignIn(AuthParams p, SessionCallback callback) override { SignUp(std::move(p), std::move(callback)); }
    void Append(AuthParams p, ResultCallback callback) override;
    void SignOut() override {}
};

}  // namespace zavik
