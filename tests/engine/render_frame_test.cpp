// Coarse headless frames: the picture is not blank, images, text, masks and world sprites land
// in their rectangles, canvas-group alpha fades, and a PNG screenshot is written.

#include <unistd.h>
#include <cstdio>

#include <filesystem>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

class Frame : public uitest::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        renderer = SdlRenderer::Create(SdlRenderer::Mode::Headless, 750, 1334);
        ASSERT_NE(renderer, nullptr);
    }
    void Draw() {
        scene.Render(*renderer);
        renderer->EndFrame();
        ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    }
    // Pixel at canvas point (x, y) from the screen centre, y up.
    uint32_t At(float x, float y) const {
        int sx = static_cast<int>(w * 0.5f + x), sy = static_cast<int>(h * 0.5f - y);
        const uint8_t* p = &px[(static_cast<size_t>(sy) * w + sx) * 4];
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    // Pixels in a canvas rectangle that differ from `bg`.
    int InkIn(float x0, float y0, float x1, float y1, uint32_t bg) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1)
            for (float x = x0; x < x1; x += 1)
                if ((At(x, y) | 0xff) != (bg | 0xff)) ++n;
        return n;
    }
    Image* Box(const char* name, float x, float y, float bw, float bh, Color c, GameObject* parent = nullptr) {
        auto* img = Make(name, x, y, bw, bh, parent)->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }

    std::unique_ptr<SdlRenderer> renderer;
    SceneRenderer scene;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

TEST_F(Frame, ImagesAndLabelsLandInTheirRectangles) {
    Box("bg", 0, 0, 750, 1334, Color(0, 0, 1, 1));
    Box("red", -200, 300, 100, 60, Color(1, 0, 0, 1));
    GameObject* label = Make("label", 100, -200, 300, 80);
    auto* t = label->AddComponent<Text>();
    t->SetText("Zavik <b>42</b>");
    t->SetFontSize(40);
    t->SetColor(Color(1, 1, 1, 1));
    t->SetAlignment(TextAlignment::Center);
    Draw();
    EXPECT_EQ(At(-200, 300), 0xff0000ffu);       // inside the red box
    EXPECT_EQ(At(-200 - 55, 300), 0x0000ffffu);  // just left of it
    EXPECT_EQ(At(-200, 300 + 35), 0x0000ffffu);  // just above it
    // The label draws white ink inside its rectangle and nowhere around it.
    EXPECT_GT(InkIn(100 - 150, -240, 100 + 150, -160, 0x0000ffff), 300);
    EXPECT_EQ(InkIn(100 - 150, -320, 100 + 150, -250, 0x0000ffff), 0);
    EXPECT_EQ(InkIn(100 - 150, -150, 100 + 150, -100, 0x0000ffff), 0);
    EXPECT_GE(scene.lastGraphicCount(), 3);
}

TEST_F(Frame, MasksClipCanvasGroupsFadeAndFilledImagesFillTheirShare) {
    Box("bg", 0, 0, 750, 1334, Color(0, 0, 0, 1));
    GameObject* view = Make("view", 0, 0, 200, 200);
    view->AddComponent<Mask>()->showMaskGraphic = false;
    view->AddComponent<Image>();
    Box("wide", 0, 0, 600, 50, Color(0, 1, 0, 1), view);
    GameObject* faded = Make("faded", 0, 400, 100, 100);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("inner", 0, 0, 100, 100, Color(1, 1, 1, 1), faded);
    Image* fill = Box("fill", 0, -400, 200, 40, Color(1, 0, 0, 1));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.25f);
    Draw();
    EXPECT_EQ(At(0, 0), 0x00ff00ffu);
    EXPECT_EQ(At(95, 0), 0x00ff00ffu);
    EXPECT_EQ(At(150, 0), 0x000000ffu);  // clipped by the mask
    uint32_t half = At(0, 400);
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 3);  // white at alpha 0.5 over black
    EXPECT_EQ(At(-90, -400), 0xff0000ffu);              // the first quarter
    EXPECT_EQ(At(-40, -400), 0x000000ffu);              // past a quarter
}

TEST_F(Frame, WorldSpritesAndCardsDrawThroughTheCameraUnderTheCanvas) {
    GameObject* camObj = GameObject::Create("camera");
    camObj->transform()->SetPosition(Vec3(0, 0, -100));
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 667;
    cam->backgroundColor = Color(0, 0, 0, 1);
    auto tex = Texture::Create(4, 4, "yellow");
    tex->Fill(0xffff00ff);
    GameObject* s = GameObject::Create("sprite");
    s->transform()->SetPosition(Vec3(-200, 0, 0));
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex);
    s->transform()->SetLocalScale(Vec3(25, 25, 1));  // 100 x 100 world units
    // A card: face is green, back is magenta; turned past 90 degrees the back shows, squashed.
    auto face = Texture::Create(2, 2), back = Texture::Create(2, 2);
    face->Fill(0x00ff00ff);
    back->Fill(0xff00ffff);
    GameObject* card = GameObject::Create("card");
    card->transform()->SetPosition(Vec3(200, 0, 0));
    auto* mesh = card->AddComponent<CardMesh>();
    mesh->materials[0].mainTexture = back;
    mesh->materials[1].mainTexture = face;
    Draw();
    EXPECT_EQ(At(-200, 0), 0xffff00ffu);
    EXPECT_EQ(At(-200, 60), 0x000000ffu);
    EXPECT_EQ(At(200, 0), 0x00ff00ffu);
    EXPECT_EQ(At(200 + 85, 0), 0x00ff00ffu);  // 180 wide

    card->transform()->SetLocalRotation(Vec3(0, 120, 0));  // cos 120 = -0.5: back, 90 wide
    Draw();
    EXPECT_EQ(At(200, 0), 0xff00ffffu);
    EXPECT_EQ(At(200 + 40, 0), 0xff00ffffu);
    EXPECT_EQ(At(200 + 50, 0), 0x000000ffu);
    EXPECT_FALSE(mesh->ShowsFace());

    // A canvas image over the sprite hides it.
    Image* cover = Box("cover", -200, 0, 50, 50, Color(1, 1, 1, 1));
    Draw();
    EXPECT_EQ(At(-200, 0), 0xffffffffu);
    EXPECT_EQ(At(-200, 40), 0xffff00ffu);
    int worldDrawn = scene.lastGraphicCount();

    // An opaque full-screen backdrop hides the whole world, which is then not drawn at all; a
    // translucent one lets it through.
    Image* backdrop = Box("backdrop", 0, 0, 750, 1334, Color(0, 0, 0.5f, 1));
    backdrop->transform()->SetAsFirstSibling();
    cover->transform()->SetAsLastSibling();
    Draw();
    EXPECT_EQ(At(-200, 40), 0x000080ffu);
    EXPECT_EQ(scene.lastGraphicCount(), worldDrawn + 1 - 2);  // the backdrop drawn, sprite and card not
    backdrop->SetColor(Color(0, 0, 0.5f, 0.5f));
    Draw();
    EXPECT_NE(At(-200, 40), 0x000080ffu);
    EXPECT_EQ(scene.lastGraphicCount(), worldDrawn + 1);
}

TEST_F(Frame, ScreenshotIsAPngOfTheFrame) {
    Box("bg", 0, 0, 750, 1334, Color(0.2f, 0.4f, 0.6f, 1));
    Draw();
    auto path = std::filesystem::temp_directory_path() / ("zavik-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->SaveScreenshot(path.string()));
    auto loaded = Texture::LoadFile(path.string());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 750);
    EXPECT_EQ(loaded->height(), 1334);
    EXPECT_EQ(loaded->GetPixel32(10, 10) >> 8, At(-365, 657) >> 8);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/x.png"));
}

}  // namespace

namespace {

TEST_F(Frame, LabelColourTintsPlainTextAndRichColoursKeepTheirOwn) {
    Box("bg", 0, 0, 750, 1334, Color(0, 0, 0, 1));
    auto* plain = Make("plain", 0, 200, 400, 100)->AddComponent<Text>();
    plain->SetText("IIII");
    plain->SetFontSize(80);
    plain->SetBold(true);
    plain->SetColor(Color(0, 1, 0, 1));
    auto* rich = Make("rich", 0, -200, 400, 100)->AddComponent<Text>();
    rich->SetText("<color=#ff0000>IIII</color>");
    rich->SetFontSize(80);
    rich->SetBold(true);
    rich->SetColor(Color(0, 1, 0, 1));
    Draw();
    auto count = [&](float y0, float y1, uint32_t rgb) {
        int n = 0;
        for (float y = y0; y < y1; ++y)
            for (float x = -200; x < 200; ++x)
                if ((At(x, y) >> 8) == rgb) ++n;
        return n;
    };
    EXPECT_GT(count(150, 250, 0x00ff00), 200);  // tinted by the label colour
    EXPECT_EQ(count(150, 250, 0xff0000), 0);
    EXPECT_GT(count(-250, -150, 0xff0000), 200);  // the run's own colour
    EXPECT_EQ(count(-250, -150, 0x00ff00), 0);
}

}  // namespace
