// The keychain service mirrors passed guest sessions: a reply without uuid adds nothing, a new uuid
// adds one entry that becomes the current profile, the same uuid again adds nothing more.
#include <gtest/gtest.h>

#include "AuthFixture.h"
#include "account/KeychainHelper.h"
#include "account/SyncKeychain.h"
#include "engine/core/LogCapture.h"

namespace zavik::test {
namespace {

class SyncKeychainTest : public AuthFixture {};

TEST_F(SyncKeychainTest, MirrorsEachNewGuestUuidOnce) {
    engine::test::LogCapture logs;
    Start();
    StepFrames(10);  // the 0.1 s "Subscribe"
    ASSERT_TRUE(Managers::SyncKeychain()->IsSubscribed());
    struct Row {
        const char* name;
        const char* extra;  // members of the sign-in reply besides user id, token and name
        std::size_t profiles;
    };
    const Row rows[] = {
        {"NoUuid", "", 0},
        {"NewUuid", R"(,"uuid":"guest-uuid-1","avatar_thumb":"t.png")", 1},
        {"SameUuid", R"(,"uuid":"guest-uuid-1")", 1},
        {"OtherUuid", R"(,"uuid":"guest-uuid-2")", 2},
    };
    std::optional<std::string> keyBefore;
    for (const Row& row : rows) {
        keyBefore = preferences->CurrentProfileKey();
        AuthParams params;
        params.Type = AuthType::uuid_ios;
        params.Uuid = "guest-uuid-1";
        auth->SignIn(params);
        ASSERT_TRUE(fakeHttp->Respond(200, SessionReply("7", row.extra))) << row.name;
        StepFrames(2);
        const std::vector<KeychainProfile> profiles = KeychainHelper::GetAllProfiles("");
        EXPECT_EQ(profiles.size(), row.profiles) << row.name;
        const bool added = std::string(row.name) == "NewUuid" || std::string(row.name) == "OtherUuid";
        if (added) {
            ASSERT_TRUE(preferences->CurrentProfileKey().has_value()) << row.name;
            EXPECT_NE(preferences->CurrentProfileKey(), keyBefore) << row.name;
            std::optional<KeychainProfile> current = KeychainHelper::GetProfile(*preferences->CurrentProfileKey());
            ASSERT_TRUE(current.has_value()) << row.name;
            EXPECT_EQ(current->UserId, "7");
            EXPECT_EQ(current->UserName, "Ann");
            EXPECT_EQ(current->Key.size(), 16u) << "profile_ and eight characters";
        } else {
            EXPECT_EQ(preferences->CurrentProfileKey(), keyBefore) << row.name;
        }
    }
    for (const std::string& line : logs.Texts()) {
        EXPECT_EQ(line.find("guest-uuid-"), std::string::npos) << line;
        EXPECT_EQ(line.find("jwt-7"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace zavik::test
