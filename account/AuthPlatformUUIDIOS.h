// The device guest provider. Its requests carry a proof that they come from this client: the
// Base64 SHA-256 of the shared secret (the setting "GuestSecret", used as text and never sent or
// logged) followed by a compact JSON text that names the expiry, 15 s after the current UTC
// time. A passed guest sign-up is also kept as a profile of the device keychain.
#pragma once

#include <cstdint>
#include <string>

#include "account/IAuthPlatform.h"

namespace zavik {

class AuthPlatformUUIDIOS : public IAuthPlatform {
public:
    static constexpr int kProofLifetimeSeconds = 15;

    void SignUp(AuthParams authParams, SessionCallback callback) override;
    void SignIn(AuthParams authParams, SessionCallback callback) override;
    void Append(AuthParams, ResultCallback) override {}
    void SignOut() override {}
    // No link request exists, and no proof can be made without the secret.
    bool CanAnswer(Operation operation) const override;

    // The expiry of a proof made now: whole UTC seconds since 1970 plus 15.
    static std::int32_t Expiry();
    static std::string SignUpProof(const std::string& secret, const std::string& randomString, std::int32_t expiredAt);
    static std::string SignInProof(const std::string& secret, const std::string& uuid, std::int32_t expiredAt);

private:
    static std::string Secret();
};

}  // namespace zavik
