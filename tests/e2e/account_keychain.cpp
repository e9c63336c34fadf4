// A guest's way back through the device keychain against zavik-server: a guest signs up, the
// preferences wipe themselves (the session with them), and after a restart the guest button finds
// the stored guest profile and signs in to the same account. No log line carries the token or the
// guest's uuid.
#include "support/AccountClient.h"

namespace zavik::test {
namespace {

class AccountKeychainE2E : public ClientE2E {
protected:
    // From a fresh start (language chooser included) to the provider choice.
    static void ToProviderChoice(ClientRun& run) {
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
        run.Frames(10);
        ASSERT_TRUE(run.Tap("Confirm"));
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("main"); }, 5));
        ASSERT_TRUE(run.Until([] { return ClientRun::Screen()->IsRegistrationOpened(); }, 5));
        run.Seconds(1.5);
    }
};

TEST_F(AccountKeychainE2E, AfterThePreferencesWipeTheGuestButtonSignsInToTheStoredGuest) {
    engine::test::LogCapture logs;
    ServerProcess server(ServerArgs({"--db", ":memory:"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    std::string userId, uuid, token;
    {
        ClientRun run(dir / "data", server.Base());
        ASSERT_TRUE(run.Ok());
        ASSERT_NO_FATAL_FAILURE(ToProviderChoice(run));
        ASSERT_TRUE(run.Tap("Guest"));
        run.Seconds(1.0);
        ASSERT_TRUE(ClientRun::Shown("RegistrationContent")) << "no stored guest yet: the form";
        ASSERT_TRUE(run.Tap("UsernameInput"));
        run.Type("Keeper");
        ASSERT_TRUE(run.Tap("Ready"));
        ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
        GamePreferences* preferences = Managers::Preferences();
        userId = preferences->Session()->UserId;
        uuid = preferences->Session()->UUID.value_or("");
        token = preferences->Session()->AccessToken;
        ASSERT_FALSE(uuid.empty());
        preferences->Delete();
    }
    {
        ClientRun run(dir / "data", server.Base());
        ASSERT_TRUE(run.Ok());
        EXPECT_FALSE(Managers::Preferences()->HasSession()) << "the wipe took the session";
        ASSERT_NO_FATAL_FAILURE(ToProviderChoice(run));
        ASSERT_TRUE(run.Tap("Guest"));
        ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
        EXPECT_FALSE(ClientRun::Shown("RegistrationContent"));
        ASSERT_TRUE(Managers::Preferences()->HasSession());
        EXPECT_EQ(Managers::Preferences()->Session()->UserId, userId) << "the same guest";
    }
    for (const std::string& line : logs.Texts()) {
        ASSERT_EQ(line.find(token), std::string::npos) << "a log line carries the session token: " << line;
        ASSERT_EQ(line.find(uuid), std::string::npos) << "a log line carries the guest's uuid: " << line;
    }
}

}  // namespace
}  // namespace zavik::test
