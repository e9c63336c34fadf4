// The account platforms and the keychain as a desktop has them: the production platforms answer
// "unavailable" on the next frame; the fakes deliver as told; the keychain kept in the credential
// store lists what it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Dispatcher.h"
#include "engine/device/DeviceKeychain.h"
#include "engine/device/FakeSignInPlatforms.h"
#include "engine/device/SignInPlatforms.h"
#include "engine/storage/CredentialStore.h"
#include "storage_temp_dir.h"

namespace engine {
namespace {

// The dispatcher queue and the current platforms are shared by the whole process, so both are
// reset before and after each test. On the way out the platforms are reset first and the queue is
// cleared last, so callbacks still waiting can't run in a later test.
class AccountPlatforms : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadDispatcher::Clear();
        ResetSignInPlatforms();
    }
    void TearDown() override {
        ResetSignInPlatforms();
        MainThreadDispatcher::Clear();
    }
};

TEST_F(AccountPlatforms, ProductionPlatformsAreUnavailableAndAnswerOnTheNextFrame) {
    EXPECT_FALSE(PlayGamesPlatform::Current().IsAvailable());
    EXPECT_FALSE(FacebookPlatform::Current().IsAvailable());
    EXPECT_FALSE(AppleSignIn::Current().IsAvailable());
    EXPECT_FALSE(GameCenterPlatform::Current().IsAvailable());

    std::vector<std::string> answers;
    // The callbacks hold references to the local answers, so the queue has to be drained before
    // this test returns.
    PlayGamesPlatform::Current().Authenticate([&](bool ok) { answers.push_back(ok ? "gpg ok" : "gpg no"); });
    FacebookPlatform::Current().LogIn(
        {"public_profile"}, [&](const FacebookPlatform::LoginResult& r) { answers.push_back("fb " + r.Error); });
    FacebookPlatform::Current().Graph(
        "/me", [&](const FacebookPlatform::GraphResult& r) { answers.push_back("graph " + r.Error); });
    AppleSignIn::Current().LogIn([&](const AppleSignIn::Credential& c) { answers.push_back("apple " + c.Error); });
    GameCenterPlatform::Current().Authenticate(
        [&](const GameCenterPlatform::Identity& i) { answers.push_back("gc " + i.Error); });
    EXPECT_TRUE(answers.empty()) << "nothing is answered within the call";
    MainThreadDispatcher::Drain();
    // One Drain delivers all five answers in the order of the calls. Play Games reports a plain
    // bool, the others an error text.
    EXPECT_EQ(answers, (std::vector<std::string>{"gpg no", "fb unavailable", "graph unavailable", "apple unavailable",
                                                 "gc unavailable"}));
}

TEST_F(AccountPlatforms, FakesDeliverQueuedOutcomesAsTold) {
    for (FakeDelivery delivery : {FakeDelivery::Immediately, FakeDelivery::NextFrame, FakeDelivery::WorkerThread}) {
        FakeAppleSignIn apple;
        apple.Delivery = delivery;
        // Only one outcome is queued for two logins. The first call uses it up and gets the token;
        // the second finds none left and gets the unavailable error.
        apple.LoginOutcomes.push_back({.IdToken = "tok", .DisplayName = "ann lee"});
        std::vector<std::string> got;
        apple.LogIn([&](const AppleSignIn::Credential& c) { got.push_back(c.IdToken); });
        apple.LogIn([&](const AppleSignIn::Credential& c) { got.push_back(c.Error); });
        const bool atOnce = delivery == FakeDelivery::Immediately;
        // Only immediate delivery calls back inside LogIn. Even with a worker thread the callbacks
        // wait for Drain, so got is changed on the test's own thread and needs no lock.
        EXPECT_EQ(got.size(), atOnce ? 2u : 0u);
        MainThreadDispatcher::Drain();
        EXPECT_EQ(got, (std::vector<std::string>{"tok", kPlatformUnavailable}));
        // Calls are recorded whatever the outcome, including the login that had none queued.
        EXPECT_EQ(apple.Calls, (std::vector<std::string>{"LogIn", "LogIn"}));
    }
}

TEST(CredentialKeychain, ListsWritesAndDeletesItsEntries) {
    storage_test::TempDir dir;
    // This choice is process-wide. Fixing it to the file backend keeps the entries in the
    // temporary directory, which is declared first and so outlives both keychains.
    CredentialStore::SetAutoChoice(CredentialStore::Backend::File);
    {
        CredentialKeychain keychain(dir.path());
        EXPECT_EQ(keychain.AllKeys(), "");
        EXPECT_TRUE(keychain.SetValue("profile_a", "one"));
        EXPECT_TRUE(keychain.SetValue("profile_b", "two"));
        // Writing an existing key replaces its value and must not list the key a second time.
        EXPECT_TRUE(keychain.SetValue("profile_a", "uno"));
        EXPECT_EQ(keychain.AllKeys(), "profile_a,profile_b");
        // AllKeys joins the names with commas, so a name containing one would read as two keys.
        // The next name is refused as well: used as a file name, it would point outside the
        // directory.
        EXPECT_FALSE(keychain.SetValue("a,b", "x"));
        EXPECT_FALSE(keychain.SetValue("../x", "x"));
        EXPECT_TRUE(keychain.DeleteValue("profile_a"));
        EXPECT_FALSE(keychain.GetValue("profile_a").has_value());
    }
    // The first keychain is destroyed by now, so this one can know the remaining key and its value
    // only from what was stored. The deleted key must not come back.
    CredentialKeychain reopened(dir.path());
    EXPECT_EQ(reopened.AllKeys(), "profile_b");
    EXPECT_EQ(reopened.GetValue("profile_b"), "two");
    // Puts the automatic choice back for later tests. The checks above are non-fatal, so a failed
    // one doesn't skip this line.
    CredentialStore::SetAutoChoice(CredentialStore::Backend::Auto);
}

}  // namespace
}  // namespace engine
