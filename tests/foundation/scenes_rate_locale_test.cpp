// The rate-app prompt's thresholds, the locale report after sign-in and on language changes,
// the back key, and scene switching by name.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "PlatformFixture.h"
#include "account/AuthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/scenes/BackButtonLogic.h"
#include "foundation/scenes/JScenesManager.h"
#include "foundation/scenes/LoadScene.h"
#include "foundation/services/RateAppService.h"
#include "foundation/services/SendLocalization.h"

namespace zavik {
namespace {

// Runs small platform services against the shared PlatformFixture and watches their outward
// effects: a popup shown, an address opened, an HTTP request sent, a quit requested or a scene
// made active. The services are fetched through Managers, so a fixture's own setup runs only after
// the base SetUp. Much of the work happens on the frame after a call, hence the StepFrames between
// an action and its check. Preferences link several of the tests, since they hold both the
// prompt's counters and the language last reported.
class RateAppTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        preferences = Managers::Preferences();
        ASSERT_NE(preferences, nullptr);
        // The smallest popup tree the prompt needs: a controller with one popup of the RateApp
        // type in its list. Each OnShow adds to shows, which is how the tests see that a prompt
        // appeared.
        engine::GameObject* root = engine::GameObject::CreateUI("Popups");
        auto* controller = root->AddComponent<PopupController>();
        popup = engine::GameObject::CreateUI("RateApp", root->transform())->AddComponent<SimplePopup>();
        popup->PopupType = PopupType::RateApp;
        controller->Popups.emplace_back(popup);
        shown = popup->OnShow.Subscribe([this](const std::any&) { ++shows; });
    }

    GamePreferences* preferences = nullptr;
    SimplePopup* popup = nullptr;
    int shows = 0;
    engine::Connection shown;
};

TEST_F(RateAppTest, ThePromptComesAfterTenWonGamesThenFortyAndNeverAThirdTime) {
    struct Case {
        int games;
        int shows;
        int last;
        bool prompt;
    };
    // A prompt needs a last place of 1 and enough games for the prompts already shown: 10 for the
    // first and 40 for the second. So 39 games after one prompt fail and 40 pass, 50 without a
    // prompt still pass, and after two prompts even 100 games are not enough. The last row has
    // enough games but a result of 0, which is no win.
    const Case cases[] = {
        {10, 0, 1, true}, {9, 0, 1, false},  {10, 0, 2, false},  {50, 0, 1, true},  {39, 1, 1, false},
        {40, 1, 1, true}, {40, 1, 3, false}, {100, 2, 1, false}, {10, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Every row sets all three values again, because a prompt in the row before has raised the
        // show counter.
        preferences->SetRatingGameCounter(c.games);
        preferences->SetRateAppShowCounter(c.shows);
        preferences->SetLastRatingGameResult(c.last);
        shows = 0;
        RateAppService::ReturnToMainMenu();
        EXPECT_EQ(shows == 1, c.prompt) << c.games << " games, " << c.shows << " shows, last place " << c.last;
        // Only a prompt that was really shown uses up one of the two chances. A refused visit to
        // the menu leaves the counter as it was.
        EXPECT_EQ(preferences->RateAppShowCounter(), c.shows + (c.prompt ? 1 : 0));
    }
}

TEST_F(RateAppTest, FinishedGamesCountAndTheirPlaceIsKept) {
    // Nine wins are one short of the first threshold, so the menu stays quiet although the last
    // place is right.
    for (int i = 0; i < 9; ++i) RateAppService::SetGameFinished(1);
    RateAppService::ReturnToMainMenu();
    EXPECT_EQ(shows, 0);

    // The tenth game is lost but still counted. The threshold is met, and now only the last place
    // of 2 holds the prompt back.
    RateAppService::SetGameFinished(2);
    EXPECT_EQ(preferences->RatingGameCounter(), 10);
    EXPECT_EQ(preferences->LastRatingGameResult(), 2);
    RateAppService::ReturnToMainMenu();
    EXPECT_EQ(shows, 0);

    // The eleventh game is a win, so both conditions hold at last. This shows that the counter
    // takes in finished games of any place and that only the latest has to be won.
    RateAppService::SetGameFinished(1);
    RateAppService::ReturnToMainMenu();
    EXPECT_EQ(shows, 1);
}

TEST_F(RateAppTest, TheRateButtonOpensTheStorePageOfThisClient) {
    std::string opened;
    // The handler takes the place of the system browser. It is shared and refers to the local
    // variable opened, so it is replaced by an empty one further down, before that variable goes
    // away.
    engine::UrlOpener::SetHandler([&](const std::string& url) { opened = url; });
    ASSERT_TRUE(opened.empty());
    RateAppService::GoRateApp();
    EXPECT_EQ(opened, "https://store.zavik.invalid/store/apps/details?id=org.zavik.client");

    // Nothing but web, mail and store links is handed on.
    for (const char* refused : {"", "file:///etc/passwd", "-x https://a.invalid", "javascript:alert(1)"})
        EXPECT_FALSE(engine::UrlOpener::Open(refused)) << refused;
    // The earlier address is still there, so the refused ones never reached the handler.
    EXPECT_EQ(opened, "https://store.zavik.invalid/store/apps/details?id=org.zavik.client");

    // Headless, the address is only logged.
    engine::UrlOpener::SetHandler({});
    engine::UrlOpener::SetHeadless(true);
    engine::test::LogCapture log;
    RateAppService::GoRateApp();
    EXPECT_TRUE(
        log.Contains("Open URL (headless): https://store.zavik.invalid/store/apps/details?id=org.zavik.client"));
}

class LocaleReportTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        preferences = Managers::Preferences();
        auth = Managers::Auth();
        ASSERT_NE(auth, nullptr);
        // The report is an authenticated call: it needs the session of the signed-in user.
        preferences->SetSession(DSession(R"({"user_id":"7","jwt":"token-7"})"));
        // The component gets one frame to start before a test signs in, so that it is ready to
        // hear about the sign-in and language changes.
        engine::GameObject::Create("Locale")->AddComponent<SendLocalization>();
        StepFrames(1);
    }

    // The locale reports sent so far, as their form bodies.
    std::vector<std::string> Reports() const {
        // Answered requests stay in the recorded list, so the result covers all reports of the
        // test and not just the pending ones. Other services use the same fake connection, hence
        // the filter on the address.
        std::vector<std::string> bodies;
        for (const engine::HttpRequest& request : fakeHttp->Requests())
            if (request.url.ends_with("users/locale")) bodies.push_back(request.body);
        return bodies;
    }

    // Answers the pending locale report (other services' requests are answered with 500).
    void AnswerReport(int status) {
        while (fakeHttp->PendingCount() > 0) {
            // Requests are answered in the order they were sent, so the oldest pending one sits at
            // the total less the pending count. With five sent and two pending that is index 3,
            // the first without an answer.
            const bool isReport =
                fakeHttp->Requests()[fakeHttp->Requests().size() - fakeHttp->PendingCount()].url.ends_with(
                    "users/locale");
            fakeHttp->Respond(isReport ? status : 500, isReport ? "{}" : "");
        }
        // One more frame lets the answers take effect before the caller looks at the preferences.
        StepFrames(1);
    }

    // Hands the controller a ready result and so skips the login requests. The session that the
    // report needs was already stored in SetUp.
    void SignIn() {
        HttpResponseResult passed;
        passed.Success = true;
        auth->OnPassedAuthorization(passed);
    }

    GamePreferences* preferences = nullptr;
    AuthController* auth = nullptr;
};

TEST_F(LocaleReportTest, EachLanguageIsSentByItsCode) {
    struct Case {
        ZavikLanguage language;
        const char* code;
    };
    // German goes as "ge" and not as the ISO code "de", so the codes cannot be taken from a
    // standard list. This table holds the exact strings the backend is sent.
    const Case cases[] = {
        {ZavikLanguage::Russian, "ru"}, {ZavikLanguage::English, "en"},  {ZavikLanguage::Polish, "pl"},
        {ZavikLanguage::German, "ge"},  {ZavikLanguage::Hebrew, "he"},   {ZavikLanguage::Turkish, "tr"},
        {ZavikLanguage::Korean, "ko"},  {ZavikLanguage::Japanese, "ja"}, {ZavikLanguage::Hindi, "hi"},
        {ZavikLanguage::Arabic, "ar"},
    };
    for (const Case& c : cases) EXPECT_EQ(SendLocalization::LocaleCode(c.language), c.code);
    EXPECT_EQ(SendLocalization::LocaleCode(ZavikLanguage::None), "en");

    // On the wire: German after a sign-in goes as "ge".
    preferences->SetCurrentLanguage(ZavikLanguage::German);
    SignIn();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports().back(), "locale=ge");
}

TEST_F(LocaleReportTest, TheLanguageIsReportedOncePerChangeAfterSignIn) {
    preferences->SetCurrentLanguage(ZavikLanguage::Polish);
    // Choosing a language does not mark it as sent. That record changes only after a successful
    // answer, as the checks below show.
    ASSERT_EQ(preferences->LastSendedLanguage(), ZavikLanguage::None);

    // Signed out, a change of language sends nothing.
    preferences->SetCurrentLanguage(ZavikLanguage::Turkish);
    StepFrames(1);
    EXPECT_TRUE(Reports().empty());

    SignIn();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports().back(), "locale=tr");
    // Until this answer arrives the language counts as unsent. The 200 is what turns the stored
    // value into Turkish.
    AnswerReport(200);
    EXPECT_EQ(preferences->LastSendedLanguage(), ZavikLanguage::Turkish);

    // The backend has it: a second sign-in sends nothing.
    SignIn();
    EXPECT_EQ(Reports().size(), 1u);

    // Signed in, every change is reported.
    preferences->SetCurrentLanguage(ZavikLanguage::Korean);
    // No sign-in is needed here: while signed in, the change itself sets off the report.
    StepFrames(1);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports().back(), "locale=ko");
}

TEST_F(LocaleReportTest, AFailedReportIsTriedAgainAtTheNextSignIn) {
    preferences->SetCurrentLanguage(ZavikLanguage::Hindi);
    SignIn();
    AnswerReport(500);
    // The 500 leaves the record at None, so it still differs from Hindi and the next sign-in has a
    // reason to send again.
    EXPECT_EQ(preferences->LastSendedLanguage(), ZavikLanguage::None);

    SignIn();
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports().back(), "locale=hi");

    // A failed sign-in result is no reason to report.
    HttpResponseResult failed;
    failed.Success = false;
    // The event is raised directly so that listeners get a failed result. The language is still
    // unconfirmed at this point, so a report would be due if the Success flag were ignored.
    auth->PassedAuthorization.Invoke(failed);
    EXPECT_EQ(Reports().size(), 2u);
}

class BackKeyTest : public test::PlatformFixture {};

TEST_F(BackKeyTest, EscapeQuitsOnlyWhileTheMarkedObjectIsActive) {
    engine::GameObject* marked = engine::GameObject::Create("Menu");
    // The logic sits on an object of its own. If it were on the marked one, switching that off
    // could stop the logic too, and the test would no longer show that the active state is looked
    // at.
    engine::GameObject::Create("Back")->AddComponent<BackButtonLogic>()->TestGO = marked;
    StepFrames(1);

    // The inactive case goes first, since a quit already requested by the active case would spoil
    // the check that there is none.
    marked->SetActive(false);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    StepFrames(1);
    EXPECT_FALSE(engine::Application::QuitRequested());
    // The key is released and the input frame closed so that the press below counts as a new one.
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    engine::Input::EndFrame();

    marked->SetActive(true);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    StepFrames(1);
    EXPECT_TRUE(engine::Application::QuitRequested());
}

class ScenesTest : public test::PlatformFixture {};

TEST_F(ScenesTest, ScenesLoadByNameAndTheServicesSurvive) {
    int built = 0;
    // The builder counts its runs, so the test can tell that one load builds the scene exactly
    // once.
    engine::SceneManager::RegisterScene("main", 2, [&](engine::Scene& scene) {
        ++built;
        scene.CreateGameObject("Menu");
    });
    engine::SceneManager::RegisterScene("auth", 3, [](engine::Scene&) {});
    JScenesManager* scenes = Managers::Scenes();
    ASSERT_NE(scenes, nullptr);

    auto* link = engine::GameObject::Create("Link")->AddComponent<LoadScene>();
    link->SceneName = "main";
    link->Load();
    StepFrames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "main");
    EXPECT_EQ(built, 1);
    // The same pointer as before the switch means that the service was carried over and not
    // created anew.
    EXPECT_EQ(Managers::Scenes(), scenes);

    scenes->LoadAsyncScene("auth");
    // The asynchronous load is given two frames, where the direct one above needed one.
    StepFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "auth");
    // After a second switch both services still answer and still sit on one object, so they
    // survived together.
    EXPECT_EQ(Managers::Preferences()->gameObject(), scenes->gameObject());
}

}  // namespace
}  // namespace zavik
