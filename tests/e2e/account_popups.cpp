// The account popups of the real client against zavik-server: a guest deletes the account from
// the account panel, is signed out with the deleted notice, goes back to the provider choice,
// finds the stored guest profile with the guest button, is offered the recovery and recovers into
// the menu; a server that wants a newer client shows the too-old popup once. The popups and the
// panel are drawn in English and Arabic. No log line carries the token or the guest's uuid.
#include "support/AccountClient.h"

#include "engine/device/UrlOpener.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/SimplePopup.h"

namespace zavik::test {
namespace {

bool PopupShown(PopupType type) {
    PopupController* popups = PopupController::Instance();
    SimplePopup* popup = popups ? popups->FindPopup(type) : nullptr;
    auto* anim = popup ? dynamic_cast<WarningPopupAnim*>(popup->PopupAnim.Get()) : nullptr;
    return anim && anim->ContentRect && anim->ContentRect->gameObject()->activeInHierarchy();
}

class AccountPopupsE2E : public ClientE2E {
protected:
    void TearDown() override {
        engine::UrlOpener::SetHandler({});
        ClientE2E::TearDown();
    }

    // From a fresh start to the guest form's confirm with `name` typed.
    static void SignUpAsGuest(ClientRun& run, const std::string& name) {
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
        run.Frames(10);
        ASSERT_TRUE(run.Tap("Confirm"));
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("main"); }, 5));
        ASSERT_TRUE(run.Until([] { return ClientRun::Screen()->IsRegistrationOpened(); }, 5));
        run.Seconds(1.5);
        ASSERT_TRUE(run.Tap("Guest"));
        run.Seconds(1.0);
        ASSERT_TRUE(ClientRun::Shown("RegistrationContent"));
        ASSERT_TRUE(run.Tap("UsernameInput"));
        run.Type(name);
        ASSERT_TRUE(run.Tap("Ready"));
    }
};

TEST_F(AccountPopupsE2E, DeletionSignsOutAndSigningInAgainOffersTheRecoveryIntoTheMenu) {
    engine::test::LogCapture logs;
    ServerProcess server(ServerArgs({"--db", ":memory:"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    ClientRun run(dir / "data", server.Base());
    ASSERT_TRUE(run.Ok());
    ASSERT_NO_FATAL_FAILURE(SignUpAsGuest(run, "Deleter"));
    ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
    GamePreferences* preferences = Managers::Preferences();
    const std::string token = preferences->Session()->AccessToken;
    const std::string uuid = preferences->Session()->UUID.value_or("");
    const std::string userId = preferences->Session()->UserId;
    ASSERT_FALSE(uuid.empty());
    run.Seconds(1.0);

    ASSERT_TRUE(run.Tap("AccountButton"));
    run.Seconds(0.5);
    ASSERT_TRUE(run.Tap("DeleteAccount"));
    run.Seconds(0.5);
    ASSERT_TRUE(PopupShown(PopupType::DeleteProfile));
    ASSERT_TRUE(run.Tap("DeleteConfirm"));
    ASSERT_TRUE(run.Until([] { return PopupShown(PopupType::ProfileDeleted); }, 10));
    EXPECT_FALSE(PopupShown(PopupType::DeleteProfile));
    EXPECT_FALSE(preferences->HasSession()) << "the deletion signs out";
    EXPECT_FALSE(Managers::Auth()->IsAuthorized());
    run.Seconds(0.5);
    ExpectDrawn(run.Shot(shots / "account-deleted-flow-en.png"), "account deleted");

    // Back to the provider choice; the guest button finds the stored profile and signs in to it.
    ASSERT_TRUE(run.Tap("DeletedClose"));
    run.Seconds(0.5);
    EXPECT_TRUE(ClientRun::Shown("PickSocialContent"));
    ASSERT_TRUE(run.Tap("Guest"));
    ASSERT_TRUE(run.Until([] { return PopupShown(PopupType::RecoverProfile); }, 10));
    EXPECT_EQ(preferences->Session()->UserId, userId) << "the same guest, from the keychain";
    EXPECT_FALSE(run.MenuShown());
    run.Seconds(0.5);
    ExpectDrawn(run.Shot(shots / "account-recover-flow-en.png"), "recovery offer");
    ASSERT_TRUE(run.Tap("RecoverButton"));
    ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
    EXPECT_FALSE(PopupShown(PopupType::RecoverProfile));
    EXPECT_TRUE(preferences->HasSession());

    for (const std::string& line : logs.Texts()) {
        ASSERT_EQ(line.find(token), std::string::npos) << "a log line carries the session token: " << line;
        ASSERT_EQ(line.find(uuid), std::string::npos) << "a log line carries the guest's uuid: " << line;
    }
}

TEST_F(AccountPopupsE2E, AServerThatWantsANewerClientShowsTheTooOldPopup) {
    ServerProcess server(ServerArgs({"--db", ":memory:", "--min-client-version", "99.0.0"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    ClientRun run(dir / "data", server.Base());
    ASSERT_TRUE(run.Ok());
    int shows = 0;
    ASSERT_NO_FATAL_FAILURE(SignUpAsGuest(run, "Oldie"));
    engine::Connection counted =
        PopupController::Instance()->FindPopup(PopupType::LegacyClient)->OnShow.Subscribe([&](const std::any&) {
            ++shows;
        });
    ASSERT_TRUE(run.Until([] { return PopupShown(PopupType::LegacyClient); }, 10));
    // A second refusal in the same run shows nothing more.
    Managers::Auth()->RefreshToken();
    run.Seconds(2.0);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(Managers::Preferences()->HasSession());
    std::vector<std::string> opened;
    engine::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    ASSERT_TRUE(run.Tap("UpdateButton"));
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.zavik.cards"}));
}

// Each popup and the account panel, drawn in English and Arabic.
TEST_F(AccountPopupsE2E, TheLooksInEnglishAndArabic) {
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string suffix = language == ZavikLanguage::Arabic ? "-ar" : "-en";
        ClientRun run(dir / "data", "http://127.0.0.1:9/");
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
        Managers::Preferences()->SetCurrentLanguage(language);
        run.Frames(5);
        ASSERT_TRUE(run.Tap("Confirm"));
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("main"); }, 5));
        run.Seconds(1.0);
        const std::pair<PopupType, const char*> looks[] = {{PopupType::LegacyClient, "account-legacy"},
                                                           {PopupType::DeleteProfile, "account-delete"},
                                                           {PopupType::RecoverProfile, "account-recover"},
                                                           {PopupType::ProfileDeleted, "account-deleted"}};
        for (const auto& [type, name] : looks) {
            PopupController::Instance()->ShowPopup(type);
            run.Seconds(0.5);
            EXPECT_TRUE(PopupShown(type)) << name;
            ExpectDrawn(run.Shot(shots / (std::string(name) + suffix + ".png")), name);
            PopupController::Instance()->HideImmediatelyPopup(type);
            run.Frames(2);
        }
        auto* panel = engine::SceneManager::FindObjectOfType<WarningPopupAnim>(true);
        for (WarningPopupAnim* anim : engine::SceneManager::FindObjectsOfType<WarningPopupAnim>(true))
            if (anim->gameObject()->Name() == "AccountPanel") panel = anim;
        ASSERT_EQ(panel->gameObject()->Name(), "AccountPanel");
        panel->Show();
        run.Seconds(0.5);
        ExpectDrawn(run.Shot(shots / ("account-panel" + suffix + ".png")), "account panel");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
    }
}

}  // namespace
}  // namespace zavik::test
