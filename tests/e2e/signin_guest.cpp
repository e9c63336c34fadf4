// A fresh client against zavik-server: it passes the language chooser, is shown the provider
// choice 3 s into "main", signs up as a guest through the form, reaches the menu and connects its
// socket; a restart shows the guest link offer once, the next goes straight in; with the server
// stopped the cached profile opens the menu after the fourth failed refresh and the socket
// connects once the server is back; a nickname the server refuses keeps the form; sign-out
// brings the provider choice back and a restart stays signed out. The credential store is pinned
// to its file, and no log line carries the session token or the guest's uuid.

#include "support/AccountClient.h"

namespace zavik::test {
namespace {

class SignInGuest : public ClientE2E {};

TEST_F(SignInGuest, SignsUpReturnsSurvivesAStoppedServerAndSignsOut) {
    engine::test::LogCapture logs;
    const fs::path db = dir / "server.sqlite";
    auto server = std::make_unique<ServerProcess>(ServerArgs({"--db", db.string()}));
    ASSERT_GT(server->Port(), 0) << server->Log();
    const int port = server->Port();
    const std::string backend = server->Base();
    std::string token, uuid;

    {  // A fresh client: chooser, provider choice 3 s into "main", guest form, menu.
        ClientRun run(dir / "data", backend);
        ASSERT_TRUE(run.Ok());
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
        run.Frames(10);
        ASSERT_TRUE(run.Tap("Confirm")) << "the language chooser's confirm";
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("main"); }, 5));
        const double mainStart = run.Now();
        run.Frames(40);
        ExpectDrawn(run.Shot(shots / "signin-loading-en.png"), "loading");
        EXPECT_FALSE(ClientRun::Screen()->IsRegistrationOpened());
        EXPECT_FALSE(run.MenuShown()) << "the menu waits behind the start screen";
        ASSERT_TRUE(run.Until([] { return ClientRun::Screen()->IsRegistrationOpened(); }, 5));
        EXPECT_NEAR(run.Now() - mainStart, 3.0, 0.05) << "the provider choice comes 3 s into main";
        run.Seconds(1.5);
        ExpectDrawn(run.Shot(shots / "signin-choice-en.png"), "provider choice");
        EXPECT_EQ(ClientRun::Find("Play Games"), nullptr) << "no games service on a desktop";
        ASSERT_TRUE(run.Tap("Guest"));
        run.Seconds(1.0);
        ASSERT_TRUE(ClientRun::Shown("RegistrationContent"));

        // A nickname the server refuses (more than 32 bytes) keeps the form and the typed text.
        ASSERT_TRUE(run.Tap("UsernameInput"));
        const std::string refused = "Очень-длинное-имя-игрока";
        run.Type(refused);
        ExpectDrawn(run.Shot(shots / "signin-form-en.png"), "guest form");
        ASSERT_TRUE(run.Tap("Ready"));
        ASSERT_TRUE(run.Until([] { return !ClientRun::Shown("Block"); }, 10));
        EXPECT_TRUE(ClientRun::Shown("RegistrationContent"));
        auto* input = engine::SceneManager::FindObjectOfType<engine::InputField>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text(), "Очень-длинное-имя-игрока");
        EXPECT_FALSE(Managers::Preferences()->HasSession());

        input->SetText("");
        ASSERT_TRUE(run.Tap("UsernameInput"));
        run.Type("tESTER");
        ASSERT_TRUE(run.Tap("Ready"));
        ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
        GamePreferences* preferences = Managers::Preferences();
        ASSERT_TRUE(preferences->HasSession());
        EXPECT_EQ(preferences->Session()->UserName, "Tester") << "the nickname rule of the form";
        EXPECT_EQ(preferences->CurrentAuthPlatform(), AuthType::uuid_ios);
        token = preferences->Session()->AccessToken;
        uuid = preferences->Session()->UUID.value_or("");
        EXPECT_FALSE(uuid.empty());
        EXPECT_TRUE(preferences->CurrentProfileKey().has_value()) << "the guest is kept in the keychain";
        ASSERT_TRUE(run.Until([] { return Managers::WS()->IsConnectionOpen(); }, 10));
        ASSERT_TRUE(run.Until([] { return Managers::Preferences()->HasUserRating(); }, 10));
    }

    {  // The first restart offers the guest a link once; leaving it opens the menu.
        ClientRun run(dir / "data", backend);
        ASSERT_TRUE(run.EnterMain()) << "no chooser with a session";
        ASSERT_TRUE(run.Until([] { return Managers::Preferences()->AppendShowed(); }, 10));
        run.Seconds(1.0);
        EXPECT_TRUE(ClientRun::Shown("AppendGuestContent"));
        EXPECT_FALSE(run.MenuShown());
        ExpectDrawn(run.Shot(shots / "signin-offer-en.png"), "guest link offer");
        ASSERT_TRUE(run.Tap("Later"));
        ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 5));
    }

    {  // The next goes straight in.
        ClientRun run(dir / "data", backend);
        ASSERT_TRUE(run.EnterMain());
        ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 10));
        EXPECT_FALSE(ClientRun::Shown("AppendGuestContent"));
        EXPECT_TRUE(Managers::Auth()->IsAuthorized());
    }

    server.reset();
    {  // Server stopped: the cached profile opens the menu after the fourth failed refresh, and
       // the socket connects once the server is back.
        ClientRun run(dir / "data", backend);
        const std::size_t before = logs.Texts().size();
        ASSERT_TRUE(run.EnterMain());
        ASSERT_TRUE(run.Until([&] { return run.MenuShown(); }, 20));
        int checks = 0;
        const std::vector<std::string> texts = logs.Texts();
        for (std::size_t i = before; i < texts.size(); ++i)
            if (texts[i] == "AuthStarter. CheckToken") ++checks;
        EXPECT_EQ(checks, 4);
        EXPECT_FALSE(Managers::Auth()->IsAuthorized());
        EXPECT_TRUE(Managers::Preferences()->HasSession());
        server = std::make_unique<ServerProcess>(ServerArgs({"--db", db.string(), "--port", std::to_string(port)}));
        ASSERT_EQ(server->Port(), port) << server->Log();
        ASSERT_TRUE(run.Until([] { return Managers::WS()->IsConnectionOpen(); }, 30));
        EXPECT_TRUE(Managers::Auth()->IsAuthorized());

        // Sign-out: the confirmation, then the provider choice.
        ASSERT_TRUE(run.Tap("LogOutButton"));
        run.Seconds(0.5);
        ASSERT_TRUE(run.Tap("Yes"));
        run.Frames(2);
        EXPECT_TRUE(ClientRun::Shown("PickSocialContent"));
        EXPECT_FALSE(run.MenuShown());
        EXPECT_FALSE(Managers::Preferences()->HasSession());
        EXPECT_FALSE(Managers::WS()->IsConnectionOpen());
    }

    {  // A restart stays signed out.
        ClientRun run(dir / "data", backend);
        ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
        EXPECT_FALSE(Managers::Preferences()->HasSession());
    }

    for (const std::string& line : logs.Texts()) {
        ASSERT_EQ(line.find(token), std::string::npos) << "a log line carries the session token: " << line;
        ASSERT_EQ(line.find(uuid), std::string::npos) << "a log line carries the guest's uuid: " << line;
        ASSERT_EQ(line.find("hE3qmNKEBR3u3yGOjDs"), std::string::npos) << "a log line carries the secret";
    }
}

// The looks in a right-to-left language.
TEST_F(SignInGuest, TheLooksInArabic) {
    ClientRun run(dir / "data", "http://127.0.0.1:9/");
    ASSERT_TRUE(run.Until([] { return ClientRun::InScene("startup"); }, 5));
    Managers::Preferences()->SetCurrentLanguage(ZavikLanguage::Arabic);
    run.Frames(5);
    ASSERT_TRUE(run.Tap("Confirm"));
    ASSERT_TRUE(run.Until([] { return ClientRun::InScene("main"); }, 5));
    run.Frames(40);
    ExpectDrawn(run.Shot(shots / "signin-loading-ar.png"), "loading");
    ASSERT_TRUE(run.Until([] { return ClientRun::Screen()->IsRegistrationOpened(); }, 5));
    run.Seconds(1.5);
    ExpectDrawn(run.Shot(shots / "signin-choice-ar.png"), "provider choice");
    ASSERT_TRUE(run.Tap("Guest"));
    run.Seconds(1.0);
    ExpectDrawn(run.Shot(shots / "signin-form-ar.png"), "guest form");
    EXPECT_TRUE(ClientRun::Shown("RegistrationContent"));
}

}  // namespace
}  // namespace zavik::test
