// The real client against zavik-server: a user whose session is stored starts the client, the
// start-up road refreshes the session and (past the one-time link offer) shows the menu, and the
// currency bar in the menu's top bar shows the server's balances. In English and Arabic, with screenshots.
#include "support/EconomyClient.h"

#include "app/ClientScenes.h"
#include "foundation/text/NumberExteneded.h"

namespace zavik::test {
namespace {

// Runs the client twice in one process over one data folder. In each language a short-lived client
// signs up, has its coins set and reads its balances from the server, then goes away. Global state
// is then reset, and the start-up scenes run in a headless window until the bar agrees with those
// balances. The data folder and the running server are what link the two runs.
class EconomyMenuBar : public EconomyE2E {};

TEST_F(EconomyMenuBar, TheMenuBarShowsTheServersBalances) {
    ServerProcess server(ServerArgs());
    ASSERT_NE(server.Port(), 0);
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        const fs::path data = dir / ("data-" + lang);
        // Declared outside the block because they must outlive the first client, which is
        // destroyed at the closing brace before the restart begins.
        int coins = 0, chips = 0;
        {
            EconomyClient first(data, server.Base(), nullptr, language);
            ASSERT_TRUE(first.SignUp("menu" + lang));
            ASSERT_TRUE(first.Debug("debug//users/set_coins", {{"amount", "12345"}}));
            coins = first.ServerBalance("coins");
            chips = first.ServerBalance("chips");
        }
        // The engine and the managers are shared by the whole process, so without these resets the
        // second start would see what the first client left behind.
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        engine::MainThreadDispatcher::Clear();
        Managers::ResetForTests();
        LoggerService::ResetForTests();
        MenuAnimations::ResetForTests();
        PopupController::ResetForTests();
        CameraScaler::ResetForTests();
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::File);
        // The same folder the first client used; another one would start without its session.
        engine::DataDirs::SetDataDirOverride(data);
        engine::Resources::SetRoot(fs::path(ZAVIK_SOURCE_DIR) / "assets");
        Managers::SetBackendOverride(server.Base());
        RegisterClientScenes();
        engine::SceneManager::LoadScene(0);
        engine::WindowOptions options;
        options.headless = true;
        options.quitAfterScreenshot = false;
        options.screenshotFrame = -1;
        auto window = engine::GameWindow::Open(options);
        ASSERT_NE(window, nullptr);
        // Checks the condition before the deadline and before running a frame, so one that already
        // holds costs no frame. The limit is in engine time, while the short sleep gives the
        // server real time to answer.
        auto until = [&](const std::function<bool()>& done, double seconds) {
            const double end = engine::Time().timeAsDouble() + seconds;
            while (!done()) {
                if (engine::Time().timeAsDouble() > end) return false;
                window->RunFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return true;
        };
        // A restart first offers to link the account, once; leaving it opens the menu.
        ASSERT_TRUE(until([] { return Managers::Preferences()->AppendShowed(); }, 15));
        const double shownAt = engine::Time().timeAsDouble();
        until([&] { return engine::Time().timeAsDouble() > shownAt + 1; }, 2);
        if (engine::GameObject* later = EconomyClient::Find("Later")) {
            auto* rect = dynamic_cast<engine::RectTransform*>(later->transform());
            engine::Vec3 corners[4];
            rect->GetWorldCorners(corners);
            // Corners 0 and 2 are opposite, so their average is the button's centre: x of 100 and
            // 300 gives 200.
            engine::EventSystem::Current().Tap(
                engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
        }
        CurrencyBar2* bar = nullptr;
        // Looks the bar up again on every pass, since scenes may change while waiting, and leaves
        // the last result in the outer pointer for the checks below.
        const bool reached = until(
            [&] {
                // Found only while it is shown, as the menu is.
                bar = engine::SceneManager::FindObjectOfType<CurrencyBar2>();
                return bar && bar->CoinsText->text() == NumberExteneded::ToShortString(coins) &&
                       bar->ChipsText->text() == NumberExteneded::ToShortString(chips);
            },
            30);
        // Saved before the assertion, which leaves the test on failure.
        if (!reached) window->SaveScreenshot((shots / ("economy_menu_bar_failed_" + lang + ".png")).string());
        ASSERT_TRUE(reached) << "scene " << engine::SceneManager::GetActiveScene().name() << ", bar "
                             << (bar ? bar->CoinsText->text() : std::string("none"));
        // A literal, so the shortening itself is checked too: 12345 reads 12.3K.
        EXPECT_EQ(bar->CoinsText->text(), "12.3K");
        for (int i = 0; i < 60; ++i) window->RunFrame();
        const fs::path shot = shots / ("economy_menu_bar_" + lang + ".png");
        window->SaveScreenshot(shot.string());
        ExpectDrawn(engine::Texture::LoadFile(shot.string()), "menu with the bar");
        window.reset();
        engine::Engine::Instance().Reset();
        Managers::ResetForTests();
        // This choice is process-wide, so it is put back for whatever runs next.
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::Auto);
    }
}

}  // namespace
}  // namespace zavik::test
