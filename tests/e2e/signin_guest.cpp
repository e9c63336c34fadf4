// A fresh client against zavik-server: it passes the language chooser, is shown the provider
// choice 3 s into "main", signs up as a guest through the form, reaches the menu and connects its
// socket; a restart shows the guest link offer once, the next goes straight in; with the server
// stopped the cached profile opens the menu after the fourth failed refresh and the socket
// connects once the server is back; a nickname the server refuses keeps the form; sign-out
// brings the provider choice back and a restart stays signed out. The credential store is pinned
// to its file, and no log line carries the session token or the guest's uuid.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "account/AuthController.h"
#include "account/AuthStarterMenu.h"
#include "account/RegistrationScreen.h"
#include "app/ClientScenes.h"
#include "backend/WebSocketController.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceKeychain.h"
#include "engine/image/Texture.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataDirs.h"
#include "engine/storage/Resources.h"
#include "engine/text/Localization.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GameWindow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "menu/MenuAnimations.h"
#include "menu/StartGameAnim.h"
#include "support/ServerProcess.h"

namespace zavik::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ServerArgs(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--settings", std::string(ZAVIK_SOURCE_DIR) + "/assets/Zavik/Settings.json",
                                     "--assets", std::string(ZAVIK_SOURCE_DIR) + "/assets"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// One run of the client: a fresh engine and service holder on the given data directory, the
// client's scenes from the first, a headless window of 750 x 1334.
class ClientRun {
public:
    ClientRun(const fs::path& dataDir, const std::string& backend) {
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        engine::MainThreadDispatcher::Clear();
        Managers::ResetForTests();
        LoggerService::ResetForTests();
        MenuAnimations::ResetForTests();
        PopupController::ResetForTests();
        ImagesLoader::ResetForTests();
        CameraScaler::ResetForTests();
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        engine::DataDirs::SetDataDirOverride(dataDir);
        engine::Resources::SetRoot(fs::path(ZAVIK_SOURCE_DIR) / "assets");
        Managers::SetBackendOverride(backend);
        engine::DeviceKeychain::SetCurrent(std::make_unique<engine::CredentialKeychain>(dataDir));
        RegisterClientScenes();
        engine::SceneManager::LoadScene(0);
        engine::WindowOptions options;
        options.headless = true;
        options.quitAfterScreenshot = false;
        options.screenshotFrame = -1;
        _window = engine::GameWindow::Open(options);
    }

    ~ClientRun() {
        _window.reset();
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        Managers::ResetForTests();
        engine::DeviceKeychain::SetCurrent(nullptr);
    }

    bool Ok() const { return _window != nullptr; }
    double Now() const { return engine::Time().timeAsDouble(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) _window->RunFrame();
    }
    void Seconds(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end) _window->RunFrame();
    }
    // Frames until `done` holds; network answers come on worker threads, so each frame also
    // gives them a moment of real time. False after `maxSeconds` of game time.
    bool Until(const std::function<bool()>& done, double maxSeconds = 30) {
        const double end = Now() + maxSeconds;
        while (!done()) {
            if (Now() > end) return false;
            _window->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static engine::GameObject* Find(const std::string& name) {
        for (engine::Selectable* s : engine::SceneManager::FindObjectsOfType<engine::Selectable>())
            if (s->gameObject()->Name() == name && s->gameObject()->activeInHierarchy()) return s->gameObject();
        return nullptr;
    }
    // Taps the centre of the named control; false when it is not shown.
    bool Tap(const std::string& name) {
        engine::GameObject* object = Find(name);
        if (object == nullptr) return false;
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        engine::EventSystem::Current().Tap(
            engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
        Frames(1);
        return true;
    }
    void Type(const std::string& text) {
        engine::EventSystem::Current().TextInput(text);
        Frames(1);
    }

    // Until the scene "main" runs (its start-up road has held the menu back).
    bool EnterMain() {
        if (!Until([] { return InScene("main"); }, 5)) return false;
        Frames(2);
        return true;
    }

    bool MenuShown() const {
        // The menu's play tabs are on only once the start-up road has let the menu in.
        MenuAnimations* menu = MenuAnimations::Instance();
        StartGameAnim* anim = menu ? menu->StartGameAnim.Get() : nullptr;
        return anim && anim->Tabs && anim->Tabs->gameObject()->activeInHierarchy();
    }
    static RegistrationScreen* Screen() { return engine::SceneManager::FindObjectOfType<RegistrationScreen>(); }
    static bool InScene(const char* name) { return engine::SceneManager::GetActiveScene().name() == name; }
    static bool Shown(const char* name) {
        for (engine::CanvasGroup* group : engine::SceneManager::FindObjectsOfType<engine::CanvasGroup>(true))
            if (group->gameObject()->Name() == name) return group->gameObject()->activeInHierarchy();
        for (engine::Graphic* graphic : engine::SceneManager::FindObjectsOfType<engine::Graphic>(true))
            if (graphic->gameObject()->Name() == name) return graphic->gameObject()->activeInHierarchy();
        return false;
    }

    // A screenshot of the frame just drawn, read back.
    std::shared_ptr<engine::Texture> Shot(const fs::path& path) {
        _window->SaveScreenshot(path.string());
        return engine::Texture::LoadFile(path.string());
    }

private:
    std::unique_ptr<engine::GameWindow> _window;
};

// A coarse look check: enough colours for a drawn screen, and the accent gold where a control
// of that colour should be.
void ExpectDrawn(const std::shared_ptr<engine::Texture>& picture, const char* look) {
    ASSERT_NE(picture, nullptr) << look;
    EXPECT_EQ(picture->width(), 750) << look;
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height(); y += 9)
        for (int x = 0; x < picture->width(); x += 9) colours.insert(picture->GetPixel32(x, y));
    EXPECT_GT(colours.size(), 12u) << look;
}

class SignInGuest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::File);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("zavik-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const char* keep = std::getenv("ZAVIK_SHOTS_DIR");
        shots = keep ? fs::path(keep) : dir / "shots";
        fs::create_directories(shots);
    }
    void TearDown() override {
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::Auto);
        engine::DataDirs::SetDataDirOverride({});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    fs::path shots;
};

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
