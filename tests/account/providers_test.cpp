// What each provider sends: path, body kind and fields, bearer token; the guest proofs against
// known values; the keychain profile a guest sign-up keeps.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AuthFixture.h"
#include "RequestFields.h"
#include "account/AuthPlatformUUIDIOS.h"
#include "account/KeychainHelper.h"
#include "engine/json/Json.h"

namespace zavik::test {
namespace {

// Pins down the requests that the providers send and what a guest sign-up leaves on the device. A
// table of cases feeds one parameterised test: every row passes the same filled AuthParams through
// auth as a sign-in, sign-up or link, and the request caught by the fake backend must match the
// row exactly. Guests also have tests of their own, because their proofs depend on the fixture's
// fixed clock and, for a sign-up, on random text, and because the backend's reply decides whether
// a keychain profile is kept.
TEST(GuestProof, MatchesTheBackendsKnownValues) {
    EXPECT_EQ(AuthPlatformUUIDIOS::SignUpProof(kTestSecret, "abcdefghij", 1700000015),
              "Oufx412dcQUXLb8Jj54+7IT/SUJOaXNSrlTyPE5/Da8=");
    EXPECT_EQ(AuthPlatformUUIDIOS::SignInProof(kTestSecret, "u-123", 1700000015),
              "Tlf81bvO7LJE3PaWy8OzmFTLLb1id0Bdin+zem98yx4=");
    // Only the last character of the uuid differs, which shows that the proof covers the uuid and
    // not just the secret and the expiry time.
    EXPECT_NE(AuthPlatformUUIDIOS::SignInProof(kTestSecret, "u-124", 1700000015),
              AuthPlatformUUIDIOS::SignInProof(kTestSecret, "u-123", 1700000015));
}

enum class Op { SignIn, SignUp, Append };

struct RequestCase {
    const char* name;
    AuthType type;
    Op op;
    // For fb, vk, gc and apple a sign-in is expected on the sign_up path, while gpg and webgl_vk
    // have a separate path for each operation.
    const char* path;
    // True just for the Append rows, since linking acts on the account that is already signed in.
    bool bearer;
    // The complete set of fields: one too many fails the row just as a missing one does.
    std::map<std::string, std::string> fields;
};

// Every member gets a different value, so a provider that puts one into the wrong field cannot
// match its row by accident. All of them are filled for every provider; Country, for example,
// appears in no row, which means that it must not be sent.
AuthParams Filled(AuthType type) {
    AuthParams p;
    p.Type = type;
    p.Uuid = "u-123";
    p.UserName = "Ann";
    p.Email = "ann@example.org";
    p.Password = "pw";
    p.Country = "RUS";
    p.IdToken = "id-tok";
    p.AvatarURL = "https://pic.example/a.png";
    p.AccessToken = "acc";
    p.SocialId = "s1";
    p.SocialId2 = "s2";
    p.Confirmation = "sig";
    p.AuthKey = "key";
    p.SessionKey = "sess";
    return p;
}

class ProviderRequests : public AuthFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ProviderRequests, SendTheProvidersRequest) {
    const RequestCase& c = GetParam();
    Start();
    // A token is stored for every row, so the rows without a bearer show that the header is held
    // back and not merely that there was no token to send.
    StoreSession("1", "bearer-tok");
    const AuthParams p = Filled(c.type);
    if (c.op == Op::SignUp) auth->SignUp(p);
    if (c.op == Op::SignIn) auth->SignIn(p);
    if (c.op == Op::Append) auth->Append(p);
    ASSERT_EQ(fakeHttp->Requests().size(), 1u);
    const engine::HttpRequest& r = fakeHttp->Last();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url.substr(r.url.find("/", 8) + 1), c.path);
    const std::optional<std::string> authorization = r.Header("Authorization");
    EXPECT_EQ(authorization.has_value(), c.bearer);
    if (c.bearer) {
        EXPECT_EQ(*authorization, "Bearer bearer-tok");
    }
    EXPECT_EQ(Fields(r), c.fields);
}

// The guest proofs below are those of UTC 1700000000 (expiry 1700000015); the random text of a
// sign-up comes from the seeded engine random source and is read back from the request.
const RequestCase kRequests[] = {
    {"EmailSignIn",
     AuthType::ep,
     Op::SignIn,
     "users/sign_in",
     false,
     {{"email", "ann@example.org"}, {"password", "pw"}}},
    {"GuestSignIn",
     AuthType::uuid_ios,
     Op::SignIn,
     "users/sign_in_uuid",
     false,
     {{"uuid", "u-123"},
      {"expired_at", "1700000015"},
      {"confirmation", "Tlf81bvO7LJE3PaWy8OzmFTLLb1id0Bdin+zem98yx4="}}},
    {"GpgSignUp", AuthType::gpg, Op::SignUp, "users/sign_up_gpg", false, {{"username", "Ann"}, {"id_token", "id-tok"}}},
    {"GpgSignIn", AuthType::gpg, Op::SignIn, "users/sign_in_gpg", false, {{"id_token", "id-tok"}}},
    {"GpgAppend", AuthType::gpg, Op::Append, "users/append_gpg", true, {{"id_token", "id-tok"}}},
    {"FbSignIn",
     AuthType::fb,
     Op::SignIn,
     "users/sign_up_fb",
     false,
     {{"fb_id", "s1"}, {"access_token", "acc"}, {"username", "Ann"}, {"avatar", "https://pic.example/a.png"}}},
    {"FbAppend", AuthType::fb, Op::Append, "users/append_fb", true, {{"fb_id", "s1"}, {"access_token", "acc"}}},
    {"VkSignIn",
     AuthType::vk,
     Op::SignIn,
     "users/sign_up_vk",
     false,
     {{"access_token", "acc"}, {"email", "ann@example.org"}}},
    {"VkAppend", AuthType::vk, Op::Append, "users/append_vk", true, {{"access_token", "acc"}}},
    {"OkSignUp",
     AuthType::ok,
     Op::SignUp,
     "users/sign_up_ok",
     false,
     {{"access_token", "acc"}, {"access_token_secret_key", "sess"}}},
    {"OkAppend",
     AuthType::ok,
     Op::Append,
     "users/append_ok",
     true,
     {{"access_token", "acc"}, {"access_token_secret_key", "sess"}}},
    {"GcSignIn",
     AuthType::gc,
     Op::SignIn,
     "users/sign_up_gc",
     false,
     {{"gc_id", "s1"}, {"gc_team_player_id", "s2"}, {"identity", "sig"}, {"username", "Ann"}}},
    {"GcAppend",
     AuthType::gc,
     Op::Append,
     "users/append_gc",
     true,
     {{"gc_id", "s1"}, {"gc_team_player_id", "s2"}, {"identity", "sig"}}},
    {"WebVkSignUp",
     AuthType::webgl_vk,
     Op::SignUp,
     "users/sign_up_vk",
     false,
     {{"viewer_id", "s1"}, {"auth_key", "key"}, {"username", "Ann"}, {"avatar", "https://pic.example/a.png"}}},
    {"WebVkSignIn",
     AuthType::webgl_vk,
     Op::SignIn,
     "users/sign_in_vk",
     false,
     {{"viewer_id", "s1"}, {"auth_key", "key"}}},
    {"WebOkSignIn",
     AuthType::webgl_ok,
     Op::SignIn,
     "users/sign_in_ok",
     false,
     {{"logged_user_id", "s1"}, {"auth_sig", "key"}, {"session_key", "sess"}}},
    {"AppleSignIn",
     AuthType::apple,
     Op::SignIn,
     "users/sign_up_apple",
     false,
     {{"id_token", "id-tok"}, {"username", "Ann"}}},
    {"AppleAppend", AuthType::apple, Op::Append, "users/append_apple", true, {{"id_token", "id-tok"}}},
};

// Uses the row's name as the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ProviderRequests, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthFixture, GuestSignUpSendsAProofOfItsRandomTextAndKeepsAKeychainProfile) {
    Start();
    AuthParams p;
    p.Type = AuthType::uuid_ios;
    p.UserName = "Ann";
    auth->SignUp(p);
    ASSERT_EQ(fakeHttp->Requests().size(), 1u);
    std::map<std::string, std::string> fields = Fields(fakeHttp->Last());
    ASSERT_EQ(fields["random_string"].size(), 10u);
    EXPECT_EQ(fields["expired_at"], "1700000015");
    // The text cannot be known beforehand, so the proof is computed again from the text that was
    // actually sent; this ties the two fields of the request together.
    EXPECT_EQ(fields["confirmation"],
              AuthPlatformUUIDIOS::SignUpProof(kTestSecret, fields["random_string"], 1700000015));
    EXPECT_EQ(fields["username"], "Ann");

    // The second argument is a piece of JSON placed inside the reply, hence its leading comma.
    fakeHttp->Respond(200, SessionReply("7", R"(,"uuid":"guest-uuid-7")"));
    const std::optional<std::string> key = preferences->CurrentProfileKey();
    ASSERT_TRUE(key.has_value());
    // rfind with position 0 tests only the start of the string, so this means "begins with
    // profile_". That prefix has 8 characters, and the size of 16 leaves 8 more for the rest of
    // the key.
    EXPECT_EQ(key->rfind("profile_", 0), 0u);
    EXPECT_EQ(key->size(), 16u);
    const std::optional<KeychainProfile> kept = KeychainHelper::GetProfile(*key);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Uuid, "guest-uuid-7");
    EXPECT_EQ(kept->UserId, "7");
    EXPECT_EQ(kept->UserName, "Ann");
    EXPECT_EQ(kept->AvatarThumb, "");
}

TEST_F(AuthFixture, GuestSignUpWithoutUuidKeepsNoProfile) {
    Start();
    // A key from before the sign-up, so the last check can tell "left alone" from "never set".
    preferences->SetCurrentProfileKey("profile_before1");
    AuthParams p;
    p.Type = AuthType::uuid_ios;
    auth->SignUp(p);
    fakeHttp->Respond(200, SessionReply("7"));
    EXPECT_EQ(keychain->AllKeys(), "");
    EXPECT_EQ(preferences->CurrentProfileKey(), "profile_before1");
}

TEST_F(AuthFixture, TwoGuestSignInsInOneSecondSendTheSameProof) {
    Start();
    AuthParams p;
    p.Type = AuthType::uuid_ios;
    p.Uuid = "u-123";
    auth->SignIn(p);
    fakeHttp->Respond(500, "{}");
    // This is 900 ms after 1700000000 and still in the same second. The expiry is counted from
    // whole seconds, so it stays 1700000015 and the proof with it; rounding to the nearest second
    // would give 1700000016 and a different body.
    engine::Time().SetFixedUtc(engine::Clock::TimePoint(std::chrono::milliseconds(1700000000900)));
    auth->SignIn(p);
    ASSERT_EQ(fakeHttp->Requests().size(), 2u);
    EXPECT_EQ(fakeHttp->Requests()[0].body, fakeHttp->Requests()[1].body);
}

}  // namespace
}  // namespace zavik::test
