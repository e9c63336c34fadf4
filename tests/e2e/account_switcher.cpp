// The guest profile switcher in the running client against zavik-server: two guests of this device
// are kept in the keychain, the switcher (placed over the scene "main" with its view enabled) lists
// both with the current one marked, and a tap on the other signs in to it. Drawn in English and
// Arabic.
#include "support/AccountClient.h"

#include "account/ProfilePreviewIOS.h"
#include "account/ProfileSwitcherView.h"
#include "account/SwitchIOSProfile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace zavik::test {
namespace {

class AccountSwitcherE2E : public ClientE2E {};

std::vector<std::string> Listed(SwitchIOSProfile* switcher) {
    std::vector<std::string> out;
    for (const auto& p : switcher->ProfilePreviews)
        if (p->gameObject()->activeInHierarchy())
            out.push_back(p->UserName->text() + (p->Toggle->activeSelf() ? " *" : ""));
    return out;
}

TEST_F(AccountSwitcherE2E, ListsBothGuestsAndSwitchingSignsInToTheOther) {
    ServerProcess server(ServerArgs({"--db", ":memory:"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    ClientRun run(dir / "data", server.Base());
    ASSERT_TRUE(run.Ok());
    ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
    run.Frames(10);
    ASSERT_TRUE(run.Tap("Confirm"));
    ASSERT_TRUE(run.Until([] { return ClientRun::InScene("main"); }, 5));
    ASSERT_TRUE(run.Until([] { return ClientRun::Screen()->IsRegistrationOpened(); }, 5));
    run.Seconds(1.5);

    // Two guests sign up on this device, Alpha through the form, then Beta.
    ASSERT_TRUE(run.Tap("Guest"));
    run.Seconds(1.0);
    ASSERT_TRUE(run.Tap("UsernameInput"));
    run.Type("Alpha");
    ASSERT_TRUE(run.Tap("Ready"));
    ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
    GamePreferences* preferences = Managers::Preferences();
    const std::string alpha = preferences->Session()->UserId;
    Managers::Auth()->SignOut();
    AuthParams beta;
    beta.Type = AuthType::uuid_ios;
    beta.UserName = "Beta";
    beta.Country = "RUS";
    Managers::Auth()->SignUp(beta);
    ASSERT_TRUE(run.Until([&] { return preferences->HasSession() && preferences->Session()->UserId != alpha; }, 10));
    const std::string betaId = preferences->Session()->UserId;

    engine::GameObject* canvas = engine::SceneManager::GetActiveScene().CreateUIObject("SwitcherCanvas");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 150;
    SwitchIOSProfile* switcher = BuildProfileSwitcher(canvas->transform(), 3);
    switcher->gameObject()->SetActive(true);
    ASSERT_TRUE(run.Until([&] { return Listed(switcher).size() == 2; }, 10));
    std::vector<std::string> listed = Listed(switcher);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Alpha", "Beta *"}));
    run.Seconds(0.5);
    ExpectDrawn(run.Shot(shots / "account-switcher-en.png"), "switcher");

    // A tap on Alpha's entry signs in to Alpha.
    std::string alphaEntry;
    for (const auto& p : switcher->ProfilePreviews)
        if (p->gameObject()->activeInHierarchy() && p->UserName->text() == "Alpha")
            alphaEntry = p->gameObject()->Name();
    ASSERT_TRUE(run.Tap(alphaEntry));
    ASSERT_TRUE(run.Until([&] { return preferences->HasSession() && preferences->Session()->UserId == alpha; }, 10));
    EXPECT_NE(alpha, betaId);
    run.Seconds(1.0);
    EXPECT_FALSE(ClientRun::Shown("AuthBlock")) << "the overlay fades out after the answer";

    // The look in Arabic, the list asked for again.
    preferences->SetCurrentLanguage(ZavikLanguage::Arabic);
    switcher->gameObject()->SetActive(false);
    switcher->gameObject()->SetActive(true);
    ASSERT_TRUE(run.Until([&] { return Listed(switcher).size() == 2; }, 10));
    run.Seconds(0.5);
    listed = Listed(switcher);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Alpha *", "Beta"}));
    ExpectDrawn(run.Shot(shots / "account-switcher-ar.png"), "switcher");
}

}  // namespace
}  // namespace zavik::test
