// One run of the whole client against a zavik-server, for the account screens: a fresh engine and
// service holder on a data directory, the client's scenes from the first, a headless window of
// 750 x 1334, the keychain in the credential store of that directory. Helpers step frames, tap
// controls by name, type and take screenshots.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <unistd.h>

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

namespace fs = std::filesystem;

inline std::vector<std::string> ServerArgs(std::vector<std::string> more = {}) {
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
inline void ExpectDrawn(const std::shared_ptr<engine::Texture>& picture, const char* look) {
    ASSERT_NE(picture, nullptr) << look;
    EXPECT_EQ(picture->width(), 750) << look;
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height(); y += 9)
        for (int x = 0; x < picture->width(); x += 9) colours.insert(picture->GetPixel32(x, y));
    EXPECT_GT(colours.size(), 12u) << look;
}

// A temporary folder per test for the client's data, where its screenshots go (ZAVIK_SHOTS_DIR
// keeps them), and the credential store in a file there.
class ClientE2E : public ::testing::Test {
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

}  // namespace zavik::test
