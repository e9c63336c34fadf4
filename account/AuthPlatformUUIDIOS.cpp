/*
 * Completes a guest request with an expiry and a matching proof, then sends it through
 * HttpController. Sign-up signs a fresh random string, while sign-in signs the uuid of an existing
 * guest. The sign-up answer is intercepted to keep the new identity in the keychain before the
 * caller's callback runs; the sign-in answer goes straight to the callback.
 */
#include "account/AuthPlatformUUIDIOS.h"

#include <chrono>

#include "account/KeychainHelper.h"
#include "account/SimpleSHA.h"
#include "backend/HttpController.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/time/Clock.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

namespace {

// The secret and the text are joined with no separator. The 32 byte digest becomes 44 Base64
// characters.
std::string Proof(const std::string& secret, const std::string& signedText) {
    const auto digest = SimpleSHA::GetSha256(secret + signedText);
    return SimpleSHA::Base64(digest.data(), digest.size());
}

// Gives text such as {"uuid":"abc","expired_at":1015}. The text is hashed as it stands, so a
// change in key order, spacing or number format gives a different proof.
std::string SignedText(const char* name, const std::string& value, std::int32_t expiredAt) {
    engine::JsonNode signedObject = engine::JsonNode::MakeObject();
    signedObject.Set(name, std::string_view(value));
    signedObject.Set("expired_at", static_cast<std::int64_t>(expiredAt));
    return signedObject.ToString();
}

// Answers through the callback instead of just returning, because AuthController stays busy until
// it is called.
void Failed(const IAuthPlatform::SessionCallback& callback) {
    HttpResponseResult result;
    result.StatusCode = -1;
    if (callback) callback(result, std::nullopt);
}

}  // namespace

std::string AuthPlatformUUIDIOS::Secret() {
    const GameSettings* settings = Managers::Settings();
    // Missing settings and an unset secret both give an empty string, which callers treat as
    // unable to sign.
    return settings ? settings->GuestSecret : std::string();
}

bool AuthPlatformUUIDIOS::CanAnswer(Operation operation) const {
    return operation != Operation::Append && !Secret().empty();
}

std::int32_t AuthPlatformUUIDIOS::Expiry() {
    const auto now = engine::Time().UtcNow();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return static_cast<std::int32_t>(seconds + kProofLifetimeSeconds);
}

std::string AuthPlatformUUIDIOS::SignUpProof(const std::string& secret, const std::string& randomString,
                                             std::int32_t expiredAt) {
    return Proof(secret, SignedText("random_string", randomString, expiredAt));
}

std::string AuthPlatformUUIDIOS::SignInProof(const std::string& secret, const std::string& uuid,
                                             std::int32_t expiredAt) {
    return Proof(secret, SignedText("uuid", uuid, expiredAt));
}

void AuthPlatformUUIDIOS::SignUp(AuthParams authParams, SessionCallback callback) {
    HttpController* http = Managers::Http();
    const std::string secret = Secret();
    if (http == nullptr || secret.empty()) return Failed(callback);
    authParams.RandomString = StringExtended::RandomString(10);
    authParams.ExpiredAt = Expiry();
    // The proof covers the same random string and expiry that the request carries, so neither may
    // change after this point.
    authParams.Confirmation = SignUpProof(secret, authParams.RandomString, authParams.ExpiredAt);
    const std::string userName = authParams.UserName;
    http->SignUpUUID(
        authParams, [userName, callback](const HttpResponseResult& result, const std::optional<DSession>& session) {
            // A profile is kept only with a non-empty UUID, since a later sign-in has to sign that
            // value.
            if (result.Success && !result.IsInvalidLoginAccreditation() && session && session->UUID &&
                !session->UUID->empty()) {
                const std::string key = std::string(KeychainHelper::kProfilePrefix) + StringExtended::RandomString(8);
                // The key becomes the current profile only once the keychain has accepted the
                // entry, so the preferences do not point at a profile that was not kept.
                if (KeychainHelper::AddProfile(key, KeychainProfile(*session->UUID, session->UserId, userName, ""))) {
                    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetCurrentProfileKey(key);
                } else {
                    // A failed write is only logged; the sign-up still counts as passed and its
                    // session goes on to the callback.
                    engine::Log::Error("AuthPlatformUUIDIOS. The guest profile could not be kept in the keychain");
                }
            }
            if (callback) callback(result, session);
        });
}

void AuthPlatformUUIDIOS::SignIn(AuthParams authParams, SessionCallback callback) {
    HttpController* http = Managers::Http();
    const std::string secret = Secret();
    if (http == nullptr || secret.empty()) return Failed(callback);
    authParams.ExpiredAt = Expiry();
    authParams.Confirmation = SignInProof(secret, authParams.Uuid, authParams.ExpiredAt);
    http->SignInUUID(authParams, std::move(callback));
}

}  // namespace zavik
