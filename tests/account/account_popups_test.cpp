// The account popups in a scene with the popup layer, the start screen and its road, on the
// virtual clock and the recording transport: the too-old-client popup answers once, the recovery
// popup recovers or signs out back to the provider choice, and the deletion signs out and shows
// the deleted notice only when the backend agrees.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AuthFixture.h"
#include "account/AccountPopups.h"
#include "account/AuthStarterMenu.h"
#include "account/DeleteProfilePopup.h"
#include "account/LegacyClientPopup.h"
#include "account/RecoverProfilePopup.h"
#include "account/RegistrationScreen.h"
#include "account/SignInScreen.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/UrlOpener.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "menu/MenuAnimations.h"

namespace zavik::test {
namespace {

// Keeps the scene's objects at hand and answers the recorded requests, so a test can follow an
// operation from the tap through the reply to the popup on screen.
class AccountPopups : public AuthFixture {
protected:
    // Both singletons are reset before the scene creates new ones, and the services are started
    // before the scene that is built on them.
    void SetUp() override {
        AuthFixture::SetUp();
        MenuAnimations::ResetForTests();
        PopupController::ResetForTests();
        Start();
        // The builder runs at load. Its order matters: MenuAnimations must exist before its
        // instance is passed to the sign-in screen, and the road that screen returns is needed by
        // the popups.
        engine::SceneManager::RegisterScene("popups", 5, [this](engine::Scene& scene) {
            menuRoot = engine::GameObject::CreateUI("MenuRoot");
            scene.CreateGameObject("MenuAnimations")->AddComponent<MenuAnimations>()->MenuRoot = menuRoot;
            scene.CreateUIObject("PopupLayer")->AddComponent<PopupController>();
            road = BuildSignInScreen(scene, MenuAnimations::Instance());
            BuildAccountPopups(scene, road);
        });
        engine::SceneManager::LoadScene("popups");
        StepFrames(2);
        popups = PopupController::Instance();
        ASSERT_NE(popups, nullptr);
        screen = engine::SceneManager::FindObjectOfType<RegistrationScreen>();
        // Drops what the starting scene sent, so Sent counts only requests made by the test
        // itself.
        fakeHttp->Clear();
    }
    void TearDown() override {
        // The handler may hold references to locals of the test that has just ended, so it is
        // removed first.
        engine::UrlOpener::SetHandler({});
        PopupController::ResetForTests();
        MenuAnimations::ResetForTests();
        AuthFixture::TearDown();
    }

    // Judged by whether the animation's content is active. A popup that is not registered, has
    // another kind of animation or has no content counts as not shown.
    bool Shown(PopupType type) const {
        SimplePopup* popup = popups->FindPopup(type);
        auto* anim = popup ? dynamic_cast<WarningPopupAnim*>(popup->PopupAnim.Get()) : nullptr;
        return anim && anim->ContentRect && anim->ContentRect->gameObject()->activeSelf();
    }
    template <class T>
    T* Find() const {
        return engine::SceneManager::FindObjectOfType<T>(true);
    }
    // Answers every waiting request whose address holds `path`; the others get a 500.
    void Answer(const std::string& path, int status, const std::string& body) {
        // The count is read again on each round, so a request sent in reaction to an answer is
        // answered too.
        while (fakeHttp->PendingCount() > 0) {
            // Replies go to the oldest waiting request: with 5 recorded and 2 waiting, that is
            // index 3.
            const std::string url = fakeHttp->Requests()[fakeHttp->Requests().size() - fakeHttp->PendingCount()].url;
            if (url.find(path) != std::string::npos)
                fakeHttp->Respond(status, body);
            else
                fakeHttp->Respond(500, "{}");
        }
        StepFrames(2);
    }
    // Includes answered requests, so a count of 1 after two taps proves that the second sent
    // nothing.
    int Sent(const std::string& path) const {
        int n = 0;
        for (const auto& request : fakeHttp->Requests())
            if (request.url.find(path) != std::string::npos) ++n;
        return n;
    }
    void SignIn() {
        AuthParams params;
        params.Type = AuthType::gpg;
        params.IdToken = "id-token";
        auth->SignUp(params);
        StepFrames(1);
    }

    // Set again by each SetUp; after a TearDown the old pointers must not be used.
    engine::GameObject* menuRoot = nullptr;
    AuthStarterMenu* road = nullptr;
    PopupController* popups = nullptr;
    RegistrationScreen* screen = nullptr;
};

TEST_F(AccountPopups, TwoTooOldRefusalsShowTheTooOldPopupOnceAndItsButtonOpensTheStorePage) {
    int shows = 0;
    // Counts the showings themselves, since Shown tells only the present state and would not
    // reveal a second one.
    engine::Connection counted =
        popups->FindPopup(PopupType::LegacyClient)->OnShow.Subscribe([&](const std::any&) { ++shows; });
    for (int i = 0; i < 2; ++i) {
        SignIn();
        // Status 400 together with code 9 is what makes this a too-old refusal. Both refusals
        // raise their event, yet the popup is shown once.
        Answer("users/", 400, R"({"error":"client too old","code":9})");
    }
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"LegacyClient", "LegacyClient"}));
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(Shown(PopupType::LegacyClient));

    std::vector<std::string> opened;
    engine::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    Find<LegacyClientPopup>()->OpenMarketPage();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.zavik.cards"}));
}

TEST_F(AccountPopups, RecoveryCancelSignsOutAndGoesBackToTheProviderChoice) {
    StoreSession("1");
    // Session, rating and platform are all stored first, so the checks below prove that cancelling
    // cleared each of them.
    preferences->SetUserRating(UserRating(R"({"id":"1"})"));
    preferences->SetCurrentAuthPlatform(AuthType::gpg);
    popups->ShowPopup(PopupType::RecoverProfile);
    // Thirty frames give the popup's animation time to finish before its state is read.
    StepFrames(30);
    ASSERT_TRUE(Shown(PopupType::RecoverProfile));
    Find<RecoverProfilePopup>()->Cancel();
    StepFrames(30);
    EXPECT_FALSE(Shown(PopupType::RecoverProfile));
    EXPECT_FALSE(preferences->HasSession());
    EXPECT_FALSE(preferences->HasUserRating());
    EXPECT_EQ(preferences->CurrentAuthPlatform(), AuthType::none);
    EXPECT_TRUE(screen->IsRegistrationOpened()) << "the provider choice, not the loading look";

    // A sign-in made there runs through the road again: an account still marked for deletion
    // offers the recovery popup once more.
    SignIn();
    // The reply passes the sign-in itself; the delete_status of 1 in it is what brings the
    // recovery popup back.
    Answer("users/", 200, SessionReply("1", R"(,"delete_status":1)"));
    StepFrames(30);
    EXPECT_TRUE(Shown(PopupType::RecoverProfile));
}

TEST_F(AccountPopups, RecoveryByTheBackendsAnswer) {
    struct Row {
        int status;
        bool hidden;
    };
    // With 200 the popup closes and the rating is requested; with 500 it stays open and no such
    // request goes out. The session survives both.
    for (const Row& row : {Row{200, true}, Row{500, false}}) {
        StoreSession("1");
        popups->ShowPopup(PopupType::RecoverProfile);
        StepFrames(30);
        auto* recover = Find<RecoverProfilePopup>();
        recover->Recover();
        recover->Recover();  // a second tap while the first is answered sends nothing
        EXPECT_EQ(Sent("users/recover"), 1);
        // Other waiting requests receive a 500 here, so only the recovery reply differs between
        // the rows.
        Answer("users/recover", row.status, "{}");
        StepFrames(30);
        EXPECT_EQ(Shown(PopupType::RecoverProfile), !row.hidden) << row.status;
        EXPECT_TRUE(preferences->HasSession()) << row.status;
        // A passed recovery asks for the own profile again.
        EXPECT_EQ(Sent("users/rating") > 0, row.hidden) << row.status;
        // Each row needs a new scene and request counts from zero. The last SetUp leaves a live
        // fixture for the TearDown that the test framework runs afterwards.
        TearDown();
        SetUp();
    }
}

TEST_F(AccountPopups, DeletionSignsOutAndShowsTheNoticeOnlyWhenTheBackendAgrees) {
    struct Row {
        int status;
        bool deleted;
    };
    // On refusal the session and the deletion popup both stay; on agreement the notice takes the
    // popup's place.
    for (const Row& row : {Row{200, true}, Row{500, false}}) {
        StoreSession("1");
        preferences->SetCurrentAuthPlatform(AuthType::gpg);
        popups->ShowPopup(PopupType::DeleteProfile);
        StepFrames(30);
        auto* deleter = Find<DeleteProfilePopup>();
        deleter->DeleteProfile();
        deleter->DeleteProfile();
        // Checked before the reply, while the first deletion is still waiting, so the second call
        // is seen to be dropped.
        EXPECT_EQ(Sent("users/delete"), 1);
        // The token is the default one from StoreSession: the deletion has to be sent under the
        // session that it ends.
        EXPECT_EQ(fakeHttp->Last().Header("Authorization"), "Bearer old-token");
        Answer("users/delete", row.status, "{}");
        EXPECT_EQ(preferences->HasSession(), !row.deleted) << row.status;
        EXPECT_EQ(Shown(PopupType::DeleteProfile), !row.deleted) << row.status;
        EXPECT_EQ(Shown(PopupType::ProfileDeleted), row.deleted) << row.status;
        if (row.deleted) {
            // Closing the notice is what leads back to the provider choice, so this step exists
            // only in the row that deleted.
            deleter->CloseDeleted();
            StepFrames(30);
            EXPECT_FALSE(Shown(PopupType::ProfileDeleted));
            EXPECT_TRUE(screen->IsRegistrationOpened());
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace zavik::test
