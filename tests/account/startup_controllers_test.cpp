// The start-up controllers no scene places, on the virtual clock and the recording transport: the
// guest profile walk of AuthorizationIOS and GPGAuth's silent-then-interactive sign-in.
#include <gtest/gtest.h>

#include "AuthFixture.h"
#include "account/AuthorizationIOS.h"
#include "account/GPGAuth.h"
#include "account/KeychainHelper.h"
#include "account/RegistrationScreen.h"
#include "engine/core/Scene.h"

namespace zavik::test {
namespace {

class StartupControllers : public AuthFixture {
protected:
    template <class T>
    T* Place() {
        Start();
        T* placed = nullptr;
        engine::SceneManager::RegisterScene("controllers", 6, [&](engine::Scene& scene) {
            screen = scene.CreateGameObject("RegistrationScreen")->AddComponent<RegistrationScreen>();
            placed = scene.CreateGameObject("Controller")->AddComponent<T>();
            placed->RegistrationScreen = screen;
        });
        engine::SceneManager::LoadScene("controllers");
        StepFrames(1);
        return placed;
    }
    RegistrationScreen* screen = nullptr;
};

TEST_F(StartupControllers, IOSWalksTheGuestProfilesCurrentFirstAndKeepsThePassedOne) {
    ASSERT_TRUE(KeychainHelper::AddProfile("profile_AAAAAAAA", KeychainProfile("uuid-a", "1", "Ann", "")));
    ASSERT_TRUE(KeychainHelper::AddProfile("profile_BBBBBBBB", KeychainProfile("uuid-b", "2", "Bob", "")));
    auto* controller = Place<AuthorizationIOS>();
    preferences->SetCurrentProfileKey("profile_BBBBBBBB");
    controller->Subscribe();
    controller->StartAuth();
    ASSERT_EQ(fakeHttp->PendingCount(), 1u);
    EXPECT_NE(fakeHttp->Last().body.find("uuid-b"), std::string::npos) << "the current profile first";
    fakeHttp->Respond(401, R"({"error":"unknown"})");
    StepFrames(1);
    ASSERT_EQ(fakeHttp->PendingCount(), 1u);
    EXPECT_NE(fakeHttp->Last().body.find("uuid-a"), std::string::npos) << "a 401 tries the next";
    fakeHttp->Respond(200, SessionReply("1"));
    StepFrames(2);
    EXPECT_EQ(preferences->CurrentProfileKey(), "profile_AAAAAAAA");
    EXPECT_FALSE(controller->IsSubscribed());
}

TEST_F(StartupControllers, IOSWithNoProfileLeftShowsTheProviderChoice) {
    auto* controller = Place<AuthorizationIOS>();
    controller->Subscribe();
    controller->StartAuth();
    EXPECT_EQ(fakeHttp->PendingCount(), 0u);
    EXPECT_TRUE(screen->IsRegistrationOpened());
    EXPECT_FALSE(controller->IsSubscribed());
}

TEST_F(StartupControllers, GPGReadTokenSignsInSilentlyThenInteractively) {
    struct Row {
        bool authenticated;
        bool silent;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {true, false, {}},
        {false, true, {"AuthenticateSilently"}},
        {false, false, {"AuthenticateSilently", "Authenticate"}},
    };
    for (const Row& row : rows) {
        auto fake = std::make_unique<engine::FakePlayGames>();
        engine::FakePlayGames* games = fake.get();
        games->Authenticated = row.authenticated;
        games->SilentOutcomes = {row.silent};
        engine::PlayGamesPlatform::SetCurrent(std::move(fake));
        GPGAuth auth;
        auth.ReadToken();
        EXPECT_EQ(games->Calls, row.calls);
    }
    engine::ResetSignInPlatforms();
}

}  // namespace
}  // namespace zavik::test
