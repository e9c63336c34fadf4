// For the look tests: frames of the scene drawn headless to look-shots/<folder>/ under the working
// directory, for a person to look at, and the check that every label fits its box.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"

namespace zavik::test {

class LookShots {
public:
    // A 750 x 1334 headless frame drawing to look-shots/<folder>/; false when there is no renderer.
    bool Open(const std::string& folder) {
        _renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
        _shots = std::filesystem::current_path() / "look-shots" / folder;
        std::filesystem::create_directories(_shots);
        return _renderer != nullptr;
    }
    // Draws the scene and writes the frame as <name>.png.
    void Shot(const std::string& name) {
        _scene.Render(*_renderer);
        _renderer->EndFrame();
        ASSERT_TRUE(_renderer->SaveScreenshot((_shots / (name + ".png")).string()));
    }

private:
    std::unique_ptr<engine::SdlRenderer> _renderer;
    engine::SceneRenderer _scene;
    std::filesystem::path _shots;
};

// Every label under `root` with text fits its box: a wrapping one in height at its width, any
// other on one line.
inline void ExpectLabelsFit(engine::GameObject* root, const std::string& language) {
    for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(false)) {
        if (label->text().empty()) continue;
        const engine::Vec2 box = label->rectTransform()->Size();
        if (label->wordWrapping())
            EXPECT_LE(label->GetPreferredValues(box.x).y, box.y + 0.5f)
                << language << ": \"" << label->text() << "\" in " << label->gameObject()->Name();
        else
            EXPECT_LE(label->GetPreferredValues(0).x, box.x + 0.5f)
                << language << ": \"" << label->text() << "\" in " << label->gameObject()->Name();
    }
}

}  // namespace zavik::test
