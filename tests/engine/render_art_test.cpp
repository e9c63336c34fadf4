// Generated art and the image types that draw it: the deck atlas names every card, nine-sliced
// panels keep their corners round at any size, radial fills cover their share from the origin.

#include <set>

#include "engine/assets/GeneratedArt.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

TEST(GeneratedArtTest, DeckAtlasHasEveryCardAndTheBack) {
    auto atlas = GeneratedArt::DeckAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->spriteCount(), 53);
    const char* ranks[] = {"rank_2", "rank_3",  "rank_4", "rank_5", "rank_6", "rank_7", "rank_8",
                           "rank_9", "rank_10", "rank_J", "rank_Q", "rank_K", "rank_A"};
    const char* suits[] = {"suit_H", "suit_D", "suit_C", "suit_S"};
    std::set<std::pair<float, float>> corners;
    for (const char* s : suits)
        for (const char* r : ranks) {
            auto sprite = atlas->GetSprite(std::string(r) + " " + s);
            ASSERT_NE(sprite, nullptr) << r << " " << s;
            EXPECT_EQ(sprite->rect.width, 180);
            EXPECT_EQ(sprite->rect.height, 265);
            corners.insert({sprite->rect.x, sprite->rect.y});
            // The card's middle is painted, its corner pixel is left clear (rounded).
            const Texture& t = *sprite->texture;
            int top = t.height() - static_cast<int>(sprite->rect.y + sprite->rect.height);
            EXPECT_GT(t.GetPixel32(static_cast<int>(sprite->rect.x) + 90, top + 130) & 0xff, 200u);
            EXPECT_EQ(t.GetPixel32(static_cast<int>(sprite->rect.x), top) & 0xff, 0u);
        }
    EXPECT_EQ(corners.size(), 52u);  // no two cards share a region
    EXPECT_NE(atlas->GetSprite("rank_I suit_I"), nullptr);
    EXPECT_EQ(atlas->GetSprite("rank_1 suit_X"), nullptr);
    EXPECT_FALSE(atlas->Add(Sprite::Create(atlas->sprites()[0]->texture, Rect(0, 0, 1, 1), "rank_A suit_S")));
    EXPECT_EQ(GeneratedArt::DeckAtlas(), atlas);  // drawn once
}

TEST(GeneratedArtTest, AvatarsDifferByNameAndDrawNamesLiterally) {
    auto a = GeneratedArt::Avatar("anna", 64);
    auto b = GeneratedArt::Avatar("<b>boris</b>", 64);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, GeneratedArt::Avatar("anna", 64));
    // The centre carries the initial in white over the coloured disc.
    int white = 0;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            if ((b->texture->GetPixel32(x, y) >> 8) == 0xffffffu) ++white;
    EXPECT_GT(white, 10);
    EXPECT_EQ(a->texture->GetPixel32(0, 0) & 0xff, 0u);  // round
}

class ImageTypes : public uitest::UiScene {
protected:
    uint32_t At(float x, float y) {
        int sx = static_cast<int>(w * 0.5f + x), sy = static_cast<int>(h * 0.5f - y);
        const uint8_t* p = &px[(static_cast<size_t>(sy) * w + sx) * 4];
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    void Draw() {
        auto r = SdlRenderer::Create(SdlRenderer::Mode::Headless, 750, 1334);
        SceneRenderer scene;
        scene.Render(*r);
        r->EndFrame();
        ASSERT_TRUE(r->ReadPixels(px, w, h));
    }
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

TEST_F(ImageTypes, SlicedPanelsKeepCornersAndRadialFillsCoverTheirShare) {
    auto* panel = Make("panel", -200, 0, 300, 120)->AddComponent<Image>();
    panel->SetSprite(GeneratedArt::Panel(30));
    panel->type = Image::Type::Sliced;
    auto* dial = Make("dial", 200, 0, 200, 200)->AddComponent<Image>();
    dial->SetSprite(GeneratedArt::White());
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = Image::FillOrigin::Top;
    dial->fillClockwise = true;
    dial->SetFillAmount(0.25f);
    dial->SetColor(Color(1, 0, 0, 1));
    Draw();
    EXPECT_EQ(At(-200, 0), 0xffffffffu);         // the middle
    EXPECT_EQ(At(-200 + 148, 0), 0xffffffffu);   // the straight right edge
    EXPECT_EQ(At(-200 - 148, 58), 0x000000ffu);  // the rounded top-left corner stays clear
    EXPECT_EQ(At(-200 - 140, 52), 0xffffffffu);  // just inside the curve
    EXPECT_EQ(At(200 + 50, 50), 0xff0000ffu);    // top-right quarter: filled clockwise from the top
    EXPECT_EQ(At(200 - 50, 50), 0x000000ffu);
    EXPECT_EQ(At(200 + 50, -50), 0x000000ffu);

    dial->SetFillAmount(0.75f);
    Draw();
    EXPECT_EQ(At(200 - 50, -50), 0xff0000ffu);  // three quarters: also bottom-left
    EXPECT_EQ(At(200 - 50, 50), 0x000000ffu);   // not yet the top-left

    // A wide dial: 0.4 of a turn clockwise from the top passes the top-right and bottom-right
    // corners (18 degrees either side of the right) and ends 54 degrees below the right.
    RT(dial->gameObject())->SetSizeDelta(Vec2(300, 100));
    dial->SetFillAmount(0.4f);
    Draw();
    EXPECT_EQ(At(200 + 145, 45), 0xff0000ffu);   // at the top-right corner
    EXPECT_EQ(At(200 + 145, -45), 0xff0000ffu);  // at the bottom-right corner
    EXPECT_EQ(At(200 + 45, -45), 0xff0000ffu);   // 45 degrees below the right
    EXPECT_EQ(At(200 + 26, -45), 0x000000ffu);   // 60 degrees below: not yet
    EXPECT_EQ(At(200 - 145, 45), 0x000000ffu);   // the left half stays clear
}

TEST_F(ImageTypes, NativeSizeAndPreserveAspect) {
    auto* img = Make("icon", 0, 0, 10, 10)->AddComponent<Image>();
    img->SetSprite(GeneratedArt::Icon(IconKind::Coin, 96));
    img->SetNativeSize();
    EXPECT_EQ(RT(img->gameObject())->rect().size(), Vec2(96, 96));
    RT(img->gameObject())->SetSizeDelta(Vec2(300, 100));
    img->preserveAspect = true;
    img->SetSprite(GeneratedArt::White());
    img->SetColor(Color(0, 1, 0, 1));
    Draw();
    EXPECT_EQ(At(0, 0), 0x00ff00ffu);
    EXPECT_EQ(At(45, 0), 0x00ff00ffu);
    EXPECT_EQ(At(60, 0), 0x000000ffu);  // a square picture in a wide box stays square
}

}  // namespace
