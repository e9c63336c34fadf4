// The scene "main" of the menu's builder (the table side included) on a 750 x 1334 screen, with a
// recording table controller standing in for the scene's own, on the virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/PlatformFixture.h"
#include "menu/MainScene.h"
#include "menu/MenuAnimations.h"
#include "menu/StartGameAnim.h"
#include "support/RecordingTableEntry.h"

namespace zavik::test {

class MenuSceneFixture : public PlatformFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        PlatformFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        _language = engine::Localization::Instance().CurrentLanguage();
        engine::Localization::Instance().SetCurrentLanguage("English");
        MenuAnimations::ResetForTests();
        parts = BuildMainScene(engine::SceneManager::GetActiveScene());
        StepFrames(2);
        // In place of the scene's own table controller.
        table = std::make_unique<RecordingTableEntry>();
    }

    void TearDown() override {
        table.reset();
        MenuAnimations::ResetForTests();
        PlatformFixture::TearDown();
        if (!_language.empty()) engine::Localization::Instance().SetCurrentLanguage(_language);
    }

    static double Now() { return engine::Time().timeAsDouble(); }

    // Steps whole frames until `seconds` have passed since `start`.
    static void StepUntil(double start, double seconds) {
        while (Now() < start + seconds - 1e-9) engine::Engine::Instance().Step(kFrame);
    }

    static engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
        if (root->Name() == name) return root;
        for (int i = 0; i < root->transform()->ChildCount(); ++i)
            if (engine::GameObject* found = Find(root->transform()->GetChild(i)->gameObject(), name)) return found;
        return nullptr;
    }

    engine::GameObject* Named(const std::string& name) const {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::GameObject* found = Find(root, name)) return found;
        return nullptr;
    }

    engine::Image* Blackout() const { return parts.Transitions->Blackout.Get(); }

    std::unique_ptr<RecordingTableEntry> table;
    MainSceneParts parts;

private:
    std::string _language;
};

}  // namespace zavik::test
