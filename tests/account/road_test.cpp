// The start-up road of the scene "main" on the virtual clock: when the refreshes go out, where
// each outcome leads, the two exits of the start screen, the guest button's profile search and
// the ways back to the provider choice.
#include <gtest/gtest.h>

#include <functional>

#include "AuthFixture.h"
#include "account/AuthStarterMenu.h"
#include "account/HandleGuestIOS.h"
#include "account/KeychainHelper.h"
#include "account/LoadingAnimations.h"
#include "account/RegistrationScreen.h"
#include "account/SignInScreen.h"
#include "account/TokenChecker.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "menu/MenuAnimations.h"

namespace zavik::test {
namespace {

// Loads a scene holding the menu and the start screen, then steps it frame by frame while a fake
// transport records the requests and the test answers them. Enter seeds the stored values and
// loads the scene, Run advances time and replies, and the tests then read the menu, the screens
// and the preferences. The answered cursor and sentAt belong to the fixture object and outlive a
// TearDown and SetUp inside a test, so loops that rely on them across rows reset them by hand.
class Road : public AuthFixture {
protected:
    // MenuAnimations is reached through a static Instance, so it is reset on both sides of a test;
    // otherwise one scene's instance could be seen by the next.
    void SetUp() override {
        AuthFixture::SetUp();
        MenuAnimations::ResetForTests();
    }
    void TearDown() override {
        MenuAnimations::ResetForTests();
        AuthFixture::TearDown();
    }

    // Starts the services with `prepare` run on the stored values, then loads a scene with the
    // menu and the start screen.
    void Enter(const std::function<void()>& prepare = {}) {
        // Rows of one test reuse this fixture object. Without the reset, the wait loop below would
        // read the previous scene's menu through a stale pointer.
        menuRoot = nullptr;
        road = nullptr;
        Start();
        // Runs after Start, when the services exist, and before the scene loads, so that its
        // components start with the seeded values.
        if (prepare) prepare();
        // The builder stores the pointers when the scene is built, which need not be inside
        // LoadScene; that is why the loop below also waits for menuRoot to be set.
        engine::SceneManager::RegisterScene("road", 5, [this](engine::Scene& scene) {
            menuRoot = engine::GameObject::CreateUI("MenuRoot");
            scene.CreateGameObject("MenuAnimations")->AddComponent<MenuAnimations>()->MenuRoot = menuRoot;
            road = BuildSignInScreen(scene, MenuAnimations::Instance());
            BuildLogOutButton(menuRoot->transform(), road);
        });
        engine::SceneManager::LoadScene("road");
        // The scene starts on the frame its road holds the menu back.
        while (!menuRoot || menuRoot->activeSelf()) StepFrames(1);
        // Zero for SinceStart is the frame on which the menu was first seen hidden, not the
        // LoadScene call. All expected times, such as 3.0 s for the first refresh, count from
        // here.
        sceneStart = engine::Time().timeAsDouble();
        screen = engine::SceneManager::FindObjectOfType<RegistrationScreen>();
        guest = engine::SceneManager::FindObjectOfType<HandleGuestIOS>();
        checker = engine::SceneManager::FindObjectOfType<TokenChecker>();
    }

    bool MenuShown() const { return menuRoot && menuRoot->activeInHierarchy(); }
    double SinceStart() const { return engine::Time().timeAsDouble() - sceneStart; }

    // Steps frame by frame for `seconds`, answering every request as it comes: those whose
    // address holds `path` with `answer`, the others (catalogue, balances) with a 500, or with
    // `others` when given.
    void Run(double seconds, const std::string& path, const std::function<void()>& answer,
             const std::function<void(const std::string&)>& others = {}) {
        const double end = engine::Time().timeAsDouble() + seconds;
        while (engine::Time().timeAsDouble() < end) {
            StepFrames(1);
            // The size is read again on each pass, so requests that an answer sends at once are
            // also served in this frame.
            while (answered < fakeHttp->Requests().size()) {
                // The address is copied and the cursor moved before replying, because a reply may
                // add requests. A callback finds its own request at answered - 1.
                const std::string url = fakeHttp->Requests()[answered++].url;
                if (url.find(path) != std::string::npos) {
                    // The time noted is that of the frame which sent the request, so it can trail
                    // the nominal time by about a frame; comparisons allow for that.
                    sentAt.push_back(SinceStart());
                    answer();
                } else if (others) {
                    others(url);
                } else {
                    fakeHttp->Respond(500, "{}");
                }
            }
        }
    }

    engine::GameObject* menuRoot = nullptr;
    AuthStarterMenu* road = nullptr;
    RegistrationScreen* screen = nullptr;
    HandleGuestIOS* guest = nullptr;
    TokenChecker* checker = nullptr;
    double sceneStart = 0;
    std::size_t answered = 0;
    std::vector<double> sentAt;
};

TEST_F(Road, RefreshesAt3SThenEvery1_5SAndTheCachedProfileOpensTheMenuAfterTheFourthFailure) {
    struct Row {
        bool cachedProfile;
        std::vector<double> refreshes;  // within the first 11 s
        bool menu;
    };
    const Row rows[] = {
        // The fourth failure opens the menu; the background check refreshes 1.5 s later and on.
        {true, {3.0, 4.5, 6.0, 7.5, 9.0, 10.5}, true},
        {false, {3.0, 4.5, 6.0, 7.5, 9.0, 10.5}, false},
    };
    for (const Row& row : rows) {
        Enter([&] {
            StoreSession("1");
            if (row.cachedProfile) preferences->SetUserRating(UserRating(R"({"id":"1","username":"Ann"})"));
        });
        // Eleven seconds hold exactly six sends: 3.0 + 5 × 1.5 = 10.5, and a seventh would be due
        // at 12.0.
        Run(11.0, "users/refresh_token", [this] { fakeHttp->Fail(engine::HttpRequestState::Error); });
        ASSERT_EQ(sentAt.size(), row.refreshes.size());
        // The tolerance is one and a half frames at 60 frames per second, 0.025 s.
        for (std::size_t i = 0; i < sentAt.size(); ++i) EXPECT_NEAR(sentAt[i], row.refreshes[i], 1.5 / 60) << i;
        EXPECT_EQ(MenuShown(), row.menu);
        // Both rows send at the same times, so the times alone cannot tell them apart. With a
        // cached profile the checker is running by now; without one it is not, and the menu stays
        // hidden.
        EXPECT_EQ(checker->IsRunning(), row.cachedProfile);
        EXPECT_EQ(road->TokenCounter(), row.cachedProfile ? 3 : 0);
        EXPECT_FALSE(screen->IsRegistrationOpened());
        // The fixture is rebuilt by hand between rows. The last SetUp is paired with the TearDown
        // that the test framework runs itself.
        TearDown();
        SetUp();
        answered = 0;
        sentAt.clear();
    }
}

TEST_F(Road, APassedRefreshLeadsByTheReplyAndTheStoredValues) {
    struct Row {
        const char* name;
        const char* replyExtra;  // members of the refresh reply besides user id and token
        bool appendShowed;
        const char* storedExtra;  // members of the stored session
        bool menu;
        bool offerAsked;  // the guest's light profile was asked for
    };
    // A guest-only session whose offer was not yet shown asks for the light profile first; with
    // the flag set it goes straight to the menu. A social provider skips the offer, and a session
    // marked for deletion gets neither offer nor menu.
    const Row rows[] = {
        {"GuestNotOffered", R"(,"auth_uuid":true)", false, R"(,"auth_uuid":true)", false, true},
        {"GuestOffered", R"(,"auth_uuid":true)", true, R"(,"auth_uuid":true)", true, false},
        {"Social", R"(,"auth_uuid":true,"auth_vk":true)", false, R"(,"auth_uuid":true,"auth_vk":true)", true, false},
        {"MarkedForDeletion", R"(,"delete_status":1)", false, "", false, false},
    };
    for (const Row& row : rows) {
        Enter([&] {
            // The object is left open and closed by the final brace, so storedExtra must be empty
            // or begin with a comma.
            preferences->SetSession(DSession(std::string(R"({"user_id":"1","jwt":"old")") + row.storedExtra + "}"));
            preferences->SetAppendShowed(row.appendShowed ? 1 : 0);
        });
        bool lightAsked = false;
        std::optional<std::string> lightBearer;
        // The first refresh is due at 3.0 s and passes, which leaves 1.5 s for the offer's request
        // and for the menu to open.
        Run(
            4.5, "users/refresh_token", [&] { fakeHttp->Respond(200, SessionReply("1", row.replyExtra)); },
            [&](const std::string& url) {
                if (url.find("users/rating_light") != std::string::npos) {
                    lightAsked = true;
                    // The cursor has already moved past this request, hence the minus one. The
                    // stored token is "old", so "Bearer jwt-1" can only come from the refresh
                    // reply.
                    lightBearer = fakeHttp->Requests()[answered - 1].Header("Authorization");
                }
                fakeHttp->Respond(500, "{}");
            });
        EXPECT_EQ(lightAsked, row.offerAsked) << row.name;
        // A failed offer opens the menu too; before it answers the screen still waits.
        EXPECT_EQ(MenuShown(), row.menu || row.offerAsked) << row.name;
        if (row.offerAsked) {
            EXPECT_EQ(lightBearer, "Bearer jwt-1") << "the offer's request carries the refreshed token";
        }
        TearDown();
        SetUp();
        answered = 0;
        sentAt.clear();
    }
}

TEST_F(Road, TheGuestOfferOpensTheMenuWhenItsProfileCannotBeRead) {
    Enter([&] { preferences->SetSession(DSession(R"({"user_id":"1","jwt":"old","auth_uuid":true})")); });
    // Stops just after the refresh due at 3.0 s: the reply has passed, but the menu must still be
    // held back at this point.
    Run(3.2, "users/refresh_token", [&] { fakeHttp->Respond(200, SessionReply("1", R"(,"auth_uuid":true)")); });
    EXPECT_FALSE(MenuShown());
    Run(2.0, "users/rating_light", [&] { fakeHttp->Respond(500, "{}"); });
    EXPECT_TRUE(MenuShown());
    // An offer that could not be loaded does not count as shown, so the flag stays unset.
    EXPECT_FALSE(preferences->AppendShowed());
}

TEST_F(Road, TheStartScreensTwoExitsShowTheMenuAtTheirTimes) {
    struct Row {
        bool opened;
        double menuAt;
    };
    // With the provider choice closed the menu appears after 1 s; with it opened first, after 38
    // frames at 60 per second, about 0.63 s.
    for (const Row& row : {Row{false, 1.0}, Row{true, 38.0 / 60}}) {
        Enter([&] { StoreSession("1"); });
        if (row.opened) screen->ShowSocialImediately();
        EXPECT_FALSE(MenuShown());
        road->StartGame();
        // Taken right after StartGame with no frame between. The 3 s limit on the wait below turns
        // a menu that never shows into a failed check instead of a hang.
        const double start = engine::Time().timeAsDouble();
        while (!MenuShown() && engine::Time().timeAsDouble() - start < 3) StepFrames(1);
        EXPECT_NEAR(engine::Time().timeAsDouble() - start, row.menuAt, 1.5 / 60) << row.opened;
        // A further second lets the closing animation finish before its deck is checked. The
        // lookup passes true so that an inactive object is found too.
        StepFrames(60);
        EXPECT_FALSE(
            engine::SceneManager::FindObjectOfType<LoadingAnimations>(true)->DeckRect->gameObject()->activeSelf());
        TearDown();
        SetUp();
    }
}

TEST_F(Road, A401DuringTheBackgroundCheckBringsBackTheProviderChoice) {
    Enter([&] {
        StoreSession("1");
        preferences->SetUserRating(UserRating(R"({"id":"1"})"));
        // Seeded so that the check further down can show that this value is left alone when the
        // session is dropped.
        preferences->SetCurrentAuthPlatform(AuthType::uuid_ios);
    });
    // Refreshes fail at 3.0, 4.5, 6.0 and 7.5 s; the fourth failure opens the menu from the cached
    // profile and hands over to the background check.
    Run(9.0, "users/refresh_token", [this] { fakeHttp->Fail(engine::HttpRequestState::Error); });
    ASSERT_TRUE(MenuShown());
    ASSERT_TRUE(checker->IsRunning());
    // On the 1.5 s schedule a refresh is due by 10.5 s at the latest, so this window, which ends
    // at about 11 s, is sure to answer one with the 401.
    Run(2.0, "users/refresh_token", [this] { fakeHttp->Respond(401, "{}"); });
    EXPECT_FALSE(checker->IsRunning());
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(screen->IsRegistrationOpened());
    EXPECT_FALSE(preferences->HasSession());
    EXPECT_EQ(preferences->CurrentAuthPlatform(), AuthType::uuid_ios) << "no second sign-out";

    // A sign-in from that choice leaves it as usual.
    AuthParams params;
    params.Type = AuthType::uuid_ios;
    params.Uuid = "u-1";
    auth->SignIn(params);
    // The exit from an opened provider choice takes about 0.63 s, so 1.5 s covers the reply and
    // the menu's return.
    Run(1.5, "users/sign_in_uuid", [this] { fakeHttp->Respond(200, SessionReply("1", R"(,"auth_uuid":true)")); });
    EXPECT_TRUE(MenuShown());
}

TEST_F(Road, LogOutShowsTheProviderChoiceAtOnce) {
    Enter([&] {
        StoreSession("1");
        // Marks the offer as already shown, so that no offer can stand between the passed refresh
        // and the menu.
        preferences->SetAppendShowed(1);
    });
    Run(4.5, "users/refresh_token", [&] { fakeHttp->Respond(200, SessionReply("1")); });
    ASSERT_TRUE(MenuShown());
    road->LogOutTry();
    road->LogOut();
    // No frame is stepped after LogOut: the menu, the provider choice, the stored session and the
    // socket's session must all have changed by the time the call returns.
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(screen->IsRegistrationOpened());
    EXPECT_FALSE(preferences->HasSession());
    EXPECT_FALSE(ws->HasSession());
}

TEST_F(Road, TheGuestButtonTriesTheStoredProfilesThenShowsTheForm) {
    struct Row {
        const char* name;
        std::vector<int> replies;  // one status per stored profile tried
        std::size_t signIns;
        bool form;
        bool waiting;  // still subscribed afterwards
    };
    // A 401 moves on to the next stored profile, and the form appears once all are refused. A 500
    // ends the walk with no form, although a second profile is stored.
    const Row rows[] = {
        {"NoProfiles", {}, 0, true, false},
        {"Every401", {401, 401}, 2, true, false},
        {"ServerError", {500}, 1, false, false},
    };
    for (const Row& row : rows) {
        Enter([&] {
            KeychainHelper::AddProfile("profile_first001", KeychainProfile("u1", "1", "A", ""));
            if (!row.replies.empty())
                KeychainHelper::AddProfile("profile_second01", KeychainProfile("u2", "2", "B", ""));
            // The profile is added and its value then deleted directly in the keychain, not
            // through KeychainHelper, which leaves nothing to sign in with.
            if (row.replies.empty()) keychain->DeleteValue("profile_first001");
        });
        // No request address holds "users/none", so this only passes time and gives everything
        // sent meanwhile a 500.
        Run(3.5, "users/none", [] {});
        guest->Check();
        std::size_t signIns = 0;
        for (int status : row.replies) {
            // Sign-ins are counted across all the windows, so the total holds even if the next
            // profile is tried within the same 0.1 s.
            Run(0.1, "users/sign_in_uuid", [&] {
                ++signIns;
                fakeHttp->Respond(status, "{}");
            });
        }
        Run(0.5, "users/none", [] {});
        EXPECT_EQ(signIns, row.signIns) << row.name;
        EXPECT_EQ(engine::SceneManager::FindObjectOfType<LoadingAnimations>(true)
                      ->RegistrationContent->gameObject()
                      ->activeSelf(),
                  row.form)
            << row.name;
        EXPECT_EQ(guest->IsWaitingForSignIn(), row.waiting) << row.name;
        TearDown();
        SetUp();
        answered = 0;
    }
}

TEST_F(Road, AGuestCheckWithoutTheSecretIsRefusedAtOnceAndLeavesNothingSubscribed) {
    Start("");
    // Enter would call Start with its default argument, so the scene is built here by hand,
    // without the log-out button.
    engine::SceneManager::RegisterScene("road", 5, [this](engine::Scene& scene) {
        menuRoot = engine::GameObject::CreateUI("MenuRoot");
        scene.CreateGameObject("MenuAnimations")->AddComponent<MenuAnimations>()->MenuRoot = menuRoot;
        road = BuildSignInScreen(scene, MenuAnimations::Instance());
    });
    KeychainHelper::AddProfile("profile_first001", KeychainProfile("u1", "1", "A", ""));
    engine::SceneManager::LoadScene("road");
    StepFrames(2);
    guest = engine::SceneManager::FindObjectOfType<HandleGuestIOS>();
    guest->Check();
    // Read straight after Check with no frame in between: the refusal must be raised inside the
    // call, once and with no other event. The subscription and the block must be gone by then as
    // well.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"FailedAuthorization"});
    EXPECT_FALSE(guest->IsWaitingForSignIn());
    EXPECT_FALSE(guest->Block->activeSelf());
}

TEST(GuestNickname, LowerCaseWithACapitalFirstLetter) {
    // Only the first letter of the whole text is raised, so "ann lee" keeps its second word small.
    // The Cyrillic rows take two bytes per letter in UTF-8, so changing case byte by byte would
    // fail them. A leading digit and an empty name pass through unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"tESTER", "Tester"}, {"ann lee", "Ann lee"}, {"ИВАН", "Иван"}, {"ёлка", "Ёлка"}, {"", ""}, {"7zip", "7zip"},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(HandleGuestIOS::NormalizeName(in), out) << in;
}

}  // namespace
}  // namespace zavik::test
