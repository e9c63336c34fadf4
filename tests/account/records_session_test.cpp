// The session record: every field of the reply, the whole reply kept as its text form.
#include <gtest/gtest.h>

#include "account/records/AuthParams.h"
#include "account/records/DSession.h"

using namespace zavik;

namespace {

// Feeds literal JSON to the session record and checks the typed fields, the provider predicates
// and the text form, then checks that sign-in parameters copy as independent values. Each test
// builds its own records from strings, so no fixture or service is involved and no state passes
// between them.
TEST(SessionRecord, ReadsTheReplyAndKeepsEveryKey) {
    // The reply mixes spellings: numbers come bare (5) or quoted ("1200"), and flags as "true", 1,
    // false, "False" or "". The typed reads below therefore depend on coercion as well as on key
    // names.
    const char* reply = R"({"user_id":"u42","uuid":"","jwt":"tok.en","username":"Ann","rating":"1200","league":5,
      "division":"2","coins":10,"chips":"20","avatar":"a.png","avatar_thumb":"t.png","auth_email":"true","auth_uuid":1,
      "auth_gpg":false,"auth_gc":"False","auth_vk":"","auth_ok":false,"auth_fb":"FALSE","auth_apple":false,
      "delete_status":"1","server_extra":{"k":[1,2]}})";
    DSession s(reply);
    EXPECT_EQ(s.UserId, "u42");
    EXPECT_FALSE(s.UUID.has_value());  // "" reads as missing
    EXPECT_EQ(s.AccessToken, "tok.en");
    EXPECT_EQ(s.UserName, "Ann");
    EXPECT_EQ(s.Rating, 1200);
    EXPECT_EQ(s.League, League::diamond);
    EXPECT_EQ(s.Division, 2);
    EXPECT_EQ(s.Coins, 10);
    EXPECT_EQ(s.Chips, 20);
    EXPECT_EQ(s.AvatarThumb, "t.png");
    EXPECT_TRUE(s.AuthEmail);
    EXPECT_TRUE(s.AuthUUID);
    EXPECT_EQ(s.DeleteStatus, 1);
    // auth_email is true here as well, yet the session still counts as guest only: email is not a
    // social provider for either predicate.
    EXPECT_TRUE(s.HasOnlyGuest());
    EXPECT_TRUE(s.HasNoSocial());
    // the stored text is the reply written back: unread keys survive
    DSession back(s.ToString());
    EXPECT_EQ(back.AccessToken, "tok.en");
    EXPECT_EQ(back._node["server_extra"]["k"][1].AsInt(), 2);
    EXPECT_EQ(back.ToString(), s.ToString());
}

TEST(SessionRecord, ProviderFlags) {
    struct Case {
        const char* json;
        bool onlyGuest;
        bool noSocial;
    } cases[] = {
        {R"({"auth_uuid":true})", true, true},
        {R"({"auth_uuid":true,"auth_email":true})", true, true},
        {R"({"auth_uuid":true,"auth_vk":"1"})", false, false},
        {R"({"auth_apple":true})", false, false},
        {R"({"auth_email":true})", false, true},
        {R"({})", false, true},
    };
    // Any social flag makes both predicates false. With no flags at all there is no social
    // provider, but no guest either, so only noSocial holds.
    for (const auto& c : cases) {
        DSession s(c.json);
        EXPECT_EQ(s.HasOnlyGuest(), c.onlyGuest) << c.json;
        EXPECT_EQ(s.HasNoSocial(), c.noSocial) << c.json;
    }
    DSession withUuid(R"({"uuid":"dev-1"})");
    EXPECT_EQ(withUuid.UUID, std::optional<std::string>("dev-1"));
    // Text that does not parse yields an empty record rather than an exception, and it writes back
    // as an empty object.
    DSession broken("not json");
    EXPECT_EQ(broken.UserId, "");
    EXPECT_EQ(broken.ToString(), "{}");
}

TEST(SessionRecord, AuthParamsAreCopiedByValue) {
    AuthParams original;
    original.Type = AuthType::ep;
    original.Email = "a@b.c";
    original.Avatar = {1, 2, 3};
    AuthParams copy = original;
    copy.Email = "x@y.z";
    copy.Avatar.push_back(4);
    EXPECT_EQ(original.Email, "a@b.c");
    EXPECT_EQ(original.Avatar.size(), 3u);
    EXPECT_EQ(engine::EnumToName(AuthType::webgl_ok, kAuthTypeNames), "webgl_ok");
    // Number text is accepted as well as a name: "10" selects the enum value 10, and the last
    // argument is the fallback.
    EXPECT_EQ(engine::EnumFromText("10", kAuthTypeNames, AuthType::none), AuthType::apple);
}

}  // namespace
