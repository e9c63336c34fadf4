// A fresh engine and service holder per test, with the network, the audio output and the
// class-wide screen state of the client's platform services under the test's control: every
// request goes to a fake transport, sound goes to a recording backend, the screen is a
// 1080 x 1920 phone at 480 dpi without notch.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/Resources.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Dispatcher.h"
#include "engine/device/Application.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/popups/PopupController.h"
#include "foundation/screen/CameraScaler.h"
#include "support/EngineFixture.h"

namespace zavik::test {

class PlatformFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fakeHttp = std::make_shared<engine::FakeHttpTransport>();
        engine::SetDefaultHttpTransport(fakeHttp);
        audio = &engine::AudioSystem::Instance().UseRecordingBackend();
        ResetPlatformState();
    }

    void TearDown() override {
        EngineFixture::TearDown();
        ResetPlatformState();
        engine::SetDefaultHttpTransport(nullptr);
        engine::MainThreadDispatcher::Clear();
        fakeHttp.reset();
    }

    static void ResetPlatformState() {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(480);
        engine::Screen::ClearSafeArea();
        engine::QualitySettings::ResetForTests();
        engine::Application::ResetForTests();
        engine::UrlOpener::SetHandler({});
        engine::UrlOpener::SetHeadless(false);
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        CameraScaler::ResetForTests();
        ImagesLoader::ResetForTests();
        PopupController::ResetForTests();
    }

    // Runs the client on a copy of the shipped assets whose build settings have each `from` text
    // replaced by its `to` text. Call before the first use of the service holder.
    void UseSettings(const std::vector<std::pair<std::string, std::string>>& replacements) {
        namespace fs = std::filesystem;
        const fs::path assets = TempDir() / "assets";
        fs::create_directories(assets);
        for (const char* folder : {"Localization", "Zavik"})
            fs::copy(fs::path(ZAVIK_SOURCE_DIR) / "assets" / folder, assets / folder, fs::copy_options::recursive);
        const fs::path settings = assets / "Zavik" / "Settings.json";
        std::ifstream in(settings);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        for (const auto& [from, to] : replacements) {
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << "the settings hold no " << from;
            text.replace(at, from.size(), to);
        }
        std::ofstream(settings) << text;
        engine::Resources::SetRoot(assets.string());
    }

    std::shared_ptr<engine::FakeHttpTransport> fakeHttp;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace zavik::test
