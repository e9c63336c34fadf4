// The start-up controllers no scene places, on the virtual clock and the recording transport: when
// the refreshes of AuthorizationAndroid go out and where its outcomes lead, the guest profile walk
// of AuthorizationIOS, and GPGAuth's silent-then-interactive sign-in.
#include <gtest/gtest.h>

#include "AuthFixture.h"
#include "account/AuthorizationAndroid.h"
#include "account/AuthorizationIOS.h"
#include "account/GPGAuth.h"
#include "account/KeychainHelper.h"
#include "account/RegistrationScreen.h"
#include "engine/core/Scene.h"

namespace zavik::test {
namespace {

// Puts a single controller and a registration screen in an otherwise empty scene and checks what
// it sends, when, and whether it stays subscribed. Place starts the services and returns the
// controller, after which a test stores a session or calls the controller directly; Run advances
// time and answers the refreshes. The play-games test needs no scene and swaps the platform object
// instead.
class StartupControllers : public AuthFixture {
protected:
    // T must have a RegistrationScreen member, which is set while the scene is built and so before
    // the controller's first stepped frame.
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
        // Requests sent while the services start are skipped, so Run only looks at later ones.
        // Since answered and start are set anew here, rows that call Place again need to clear
        // only sentAt.
        answered = fakeHttp->Requests().size();
        StepFrames(1);
        start = engine::Time().timeAsDouble();
        return placed;
    }
    // Steps for `seconds`, answering each refresh with `status` (0: no answer at all) and noting
    // when it went out; the other services' requests get a 500.
    void Run(double seconds, int status, const std::string& body = "{}") {
        const double end = engine::Time().timeAsDouble() + seconds;
        while (engine::Time().timeAsDouble() < end) {
            StepFrames(1);
            while (answered < fakeHttp->Requests().size()) {
                const std::string url = fakeHttp->Requests()[answered++].url;
                // Other requests are answered without being noted, so sentAt holds refresh times
                // alone.
                if (url.find("users/refresh_token") == std::string::npos) {
                    fakeHttp->Respond(500, "{}");
                    continue;
                }
                sentAt.push_back(engine::Time().timeAsDouble() - start);
                if (status == 0)
                    fakeHttp->Fail(engine::HttpRequestState::Error);
                else
                    fakeHttp->Respond(status, body);
            }
        }
    }
    RegistrationScreen* screen = nullptr;
    double start = 0;
    std::size_t answered = 0;
    std::vector<double> sentAt;
};

TEST_F(StartupControllers, AndroidRefreshesAt1_8SThenEvery1_5SThreeTimesThenEvery5S) {
    auto* controller = Place<AuthorizationAndroid>();
    // The session is stored after the controller's first frame, which is early enough because the
    // first refresh goes out only at 1.8 s.
    StoreSession("1");
    Run(12.0, 0);
    // 1.8 + 3 × 1.5 = 6.3, then one step of 5 gives 11.3. The next would be at 16.3, outside the
    // 12 s run.
    const std::vector<double> expected = {1.8, 3.3, 4.8, 6.3, 11.3};
    ASSERT_EQ(sentAt.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(sentAt[i], expected[i], 1.5 / 60) << i;
    // Five refreshes went out and all failed, and the counter stands at five; the provider choice
    // stays closed however many fail here.
    EXPECT_EQ(controller->Counter(), 5);
    EXPECT_FALSE(screen->IsRegistrationOpened());
}

TEST_F(StartupControllers, AndroidLeadsByTheOutcome) {
    struct Row {
        const char* name;
        bool session;
        int status;
    };
    const Row rows[] = {
        {"NoSession", false, 0},
        {"Passed", true, 200},
        // A 401 drops the session; the start at once finds none.
        {"Refused", true, 401},
    };
    for (const Row& row : rows) {
        auto* controller = Place<AuthorizationAndroid>();
        if (row.session) StoreSession("1");
        // The run ends before a second refresh could be due at 3.3 s, so a row with a session
        // sends exactly one, whether it passes or is refused.
        Run(2.5, row.status, SessionReply("1"));
        EXPECT_EQ(sentAt.size(), row.session ? 1u : 0u) << row.name;
        EXPECT_FALSE(controller->IsSubscribed()) << row.name;
        TearDown();
        SetUp();
        sentAt.clear();
    }
}

TEST_F(StartupControllers, IOSWalksTheGuestProfilesCurrentFirstAndKeepsThePassedOne) {
    ASSERT_TRUE(KeychainHelper::AddProfile("profile_AAAAAAAA", KeychainProfile("uuid-a", "1", "Ann", "")));
    ASSERT_TRUE(KeychainHelper::AddProfile("profile_BBBBBBBB", KeychainProfile("uuid-b", "2", "Bob", "")));
    auto* controller = Place<AuthorizationIOS>();
    // The second profile added is made current, so the order of the requests shows that the
    // current one goes first and not the oldest.
    preferences->SetCurrentProfileKey("profile_BBBBBBBB");
    // Subscribing comes before StartAuth so that the controller hears the outcome of the sign-in
    // it sends.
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
    // The current key moves from B, which was refused, to A, which passed.
    EXPECT_EQ(preferences->CurrentProfileKey(), "profile_AAAAAAAA");
    EXPECT_FALSE(controller->IsSubscribed());
}

TEST_F(StartupControllers, IOSWithNoProfileLeftShowsTheProviderChoice) {
    auto* controller = Place<AuthorizationIOS>();
    controller->Subscribe();
    // With no profile to try, the provider choice opens and the subscription ends inside this
    // call; no frame is stepped.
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
    // A player already signed in causes no call. Otherwise the silent sign-in is tried first, and
    // the interactive one follows only if it fails.
    const Row rows[] = {
        {true, false, {}},
        {false, true, {"AuthenticateSilently"}},
        {false, false, {"AuthenticateSilently", "Authenticate"}},
    };
    for (const Row& row : rows) {
        auto fake = std::make_unique<engine::FakePlayGames>();
        // Ownership moves to the platform below, so a plain pointer is kept to read the calls. It
        // is good only until the next SetCurrent or reset.
        engine::FakePlayGames* games = fake.get();
        games->Authenticated = row.authenticated;
        games->SilentOutcomes = {row.silent};
        engine::PlayGamesPlatform::SetCurrent(std::move(fake));
        GPGAuth auth;
        auth.ReadToken();
        EXPECT_EQ(games->Calls, row.calls);
    }
    // Takes out the last fake, which would otherwise stay installed for later tests.
    engine::ResetSignInPlatforms();
}

}  // namespace
}  // namespace zavik::test
