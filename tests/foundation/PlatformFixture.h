// A fresh engine and service holder per test, with the network, the audio output and the
// class-wide screen state of the client's platform services under the test's control: every
// request goes to a fake transport, sound goes to a recording backend, the screen is a
// 1080 x 1920 phone at 480 dpi without notch.
#pragma once

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Application.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/time/Dispatcher.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "foundation/CameraScaler.h"
#include "foundation/ImagesLoader.h"
#include "foundation/PopupController.h"
#include "support/EngineFixture.h"

namespace zavik::test {

class PlatformFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        fakeHttp = std::make_shared<engine::FakeHttpTransport>();
        engine::SetDefaultHttpTransport(fakeHttp);
        audio = &engine::AudioSystem::Instance().UseRecordingBackend();
        ResetPlatformState();
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        ResetPlatformState();
        engine::SetDefaultHttpTransport(nullptr);
        engine::MainThreadDispatcher::Clear();
        fakeHttp.reset();
    }

    static void ResetPlatformState()
    {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(480);
        engine::Screen::ClearSafeArea();
        engine::QualitySettings::ResetForTests();
        engine::Application::ResetForTests();
        engine::UrlOpener::SetHandler({});
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        CameraScaler::ResetForTests();
        ImagesLoader::ResetForTests();
        PopupController::ResetForTests();
    }

    std::shared_ptr<engine::FakeHttpTransport> fakeHttp;
    engine::NullAudioBackend* audio = nullptr;
};

} // namespace zavik::test
