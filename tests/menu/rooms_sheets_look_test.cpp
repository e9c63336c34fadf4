// The room sheets, the passcode pad and the maintenance popup as the player sees them: every label fits its box in
// every shipped language, and the frame of each is drawn to look-shots/rooms/ under the working directory in English
// and Arabic, for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "menu/CreateRoomAnimation.h"
#include "menu/PasscodeController.h"
#include "menu/RoomsFixture.h"
#include "menu/ServerMaintenance.h"

namespace zavik::test {
namespace {

class RoomSheetsLook : public RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
        ASSERT_NE(renderer, nullptr);
        shots = std::filesystem::current_path() / "look-shots" / "rooms";
        std::filesystem::create_directories(shots);
    }

    void ExpectLabelsFit(const std::string& objectName, const std::string& language) {
        engine::GameObject* root = Named(objectName);
        ASSERT_NE(root, nullptr) << objectName;
        for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(false)) {
            if (label->text().empty()) continue;
            const engine::Vec2 box = label->rectTransform()->Size();
            // A wrapping label must fit in height at its width, any other on one line.
            if (label->wordWrapping())
                EXPECT_LE(label->GetPreferredValues(box.x).y, box.y + 0.5f)
                    << language << ": \"" << label->text() << "\" in " << label->gameObject()->Name();
            else
                EXPECT_LE(label->GetPreferredValues(0).x, box.x + 0.5f)
                    << language << ": \"" << label->text() << "\" in " << label->gameObject()->Name();
        }
    }

    void Shot(const std::string& name) {
        sceneRenderer.Render(*renderer);
        renderer->EndFrame();
        ASSERT_TRUE(renderer->SaveScreenshot((shots / (name + ".png")).string()));
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::SceneRenderer sceneRenderer;
    std::filesystem::path shots;
};

TEST_F(RoomSheetsLook, TheCreateSheetAndThePadFitInEveryLanguage) {
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        parts.CreateRoomAnim->Show();
        StepSeconds(0.8f);
        ExpectLabelsFit("CreateRoomRect", language.name);
        const bool drawn = language.name == "English" || language.name == "Arabic";
        if (drawn) Shot("create_" + language.name);
        parts.Pad->Show([](bool, const std::string&) {});
        for (int digit : {4, 2}) parts.Pad->AddSymbolNumber(digit);
        StepSeconds(0.3f);
        ExpectLabelsFit("PasscodeCanvas", language.name);
        if (drawn) Shot("pad_" + language.name);
        parts.Pad->Cancel();
        parts.CreateRoomAnim->HideImmediately();
        StepSeconds(0.3f);
    }
}

TEST_F(RoomSheetsLook, TheMaintenancePopupFitsInEveryLanguage) {
    engine::GameObject* layer = engine::GameObject::CreateUI("PopupLayer");
    layer->AddComponent<engine::Canvas>()->sortingOrder = 100;
    ServerMaintenance* popup = ServerMaintenance::Build(layer->transform(), nullptr);
    EXPECT_EQ(popup->PopupType, PopupType::ServerMaintenance);
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        popup->Show({});
        StepSeconds(0.4f);
        ExpectLabelsFit("ServerMaintenance", language.name);
        if (language.name == "English" || language.name == "Arabic") Shot("maintenance_" + language.name);
        popup->Hide();
        StepSeconds(0.4f);
    }
}

}  // namespace
}  // namespace zavik::test
