// The generated currency, league and avatar-frame art: turning frames narrow with the cosine of
// the turn, the atlases carry exactly the names the game asks for, the looks of an icon differ.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

using namespace engine;

namespace {

// Pixel row `row` (from the sprite's top) of a sprite, as texture coordinates.
uint32_t PixelOf(const Sprite& s, int x, int row) {
    const int top = s.texture->height() - static_cast<int>(s.rect.y + s.rect.height);
    return s.texture->GetPixel32(static_cast<int>(s.rect.x) + x, top + row);
}

// Width of the painted span on a sprite's middle row.
int PaintedWidth(const Sprite& s) {
    int first = -1, last = -1;
    const int row = static_cast<int>(s.rect.height) / 2;
    for (int x = 0; x < static_cast<int>(s.rect.width); ++x)
        if ((PixelOf(s, x, row) & 0xff) > 127) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

class GeneratedEconomyArtTest : public ::testing::Test {
protected:
    void TearDown() override { GeneratedArt::ClearCache(); }
};

TEST_F(GeneratedEconomyArtTest, TurnFramesNarrowWithTheCosineAndKeepTheirNames) {
    for (IconKind kind : {IconKind::Coin, IconKind::Chip, IconKind::Gem}) {
        auto atlas = GeneratedArt::TurnAtlas(kind, 60, [](int i) { return "turn " + std::to_string(i); });
        ASSERT_EQ(atlas->spriteCount(), 60);
        const Sprite& front = *atlas->GetSprite("turn 0");
        const int full = PaintedWidth(front);
        ASSERT_GT(full, 60);
        std::set<std::pair<float, float>> cells;
        for (int i = 0; i < 60; ++i) {
            auto s = atlas->GetSprite("turn " + std::to_string(i));
            ASSERT_NE(s, nullptr) << i;
            EXPECT_EQ(s->rect.width, 96);
            EXPECT_EQ(s->rect.height, 96);
            cells.insert({s->rect.x, s->rect.y});
            const float squash = std::max(std::fabs(std::cos(2 * Mathf::PI * i / 60.0f)), 0.07f);
            EXPECT_NEAR(PaintedWidth(*s), full * squash, 2.5) << "frame " << i;
        }
        EXPECT_EQ(cells.size(), 60u);
    }
    // The back half shows the mirrored face: frame 30 is frame 0 flipped and darker.
    auto coins = GeneratedArt::TurnAtlas(IconKind::Coin, 60, [](int i) { return "c" + std::to_string(i); });
    const Sprite& front = *coins->GetSprite("c0");
    const Sprite& back = *coins->GetSprite("c30");
    uint32_t f = PixelOf(front, 30, 40), b = PixelOf(back, 65, 40);
    EXPECT_EQ(f & 0xff, b & 0xff);
    EXPECT_LT((b >> 24) & 0xff, (f >> 24) & 0xff);
}

TEST_F(GeneratedEconomyArtTest, LeagueAtlasHasAFrameAndAMarkPerLeague) {
    auto atlas = GeneratedArt::LeagueAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->spriteCount(), 2 * GeneratedArt::kLeagueCount);
    std::set<uint32_t> ringColours;
    for (int n = 0; n < GeneratedArt::kLeagueCount; ++n) {
        auto frame = atlas->GetSprite("league frame " + std::to_string(n));
        auto mark = atlas->GetSprite("league mark " + std::to_string(n));
        ASSERT_NE(frame, nullptr) << n;
        ASSERT_NE(mark, nullptr) << n;
        EXPECT_EQ(frame->rect.width, 160);
        EXPECT_EQ(frame->rect.height, 160);
        EXPECT_EQ(mark->rect.width, 64);
        // The avatar shows through the hole; the ring on the left is solid; the badge is filled.
        EXPECT_EQ(PixelOf(*frame, 80, 80) & 0xff, 0u);
        EXPECT_EQ(PixelOf(*frame, 80 - 62, 80) & 0xff, 0xffu);
        EXPECT_EQ(PixelOf(*mark, 32, 30) & 0xff, 0xffu);
        ringColours.insert(PixelOf(*frame, 80 - 62, 80));
    }
    EXPECT_EQ(ringColours.size(), static_cast<size_t>(GeneratedArt::kLeagueCount));  // every league its own metal
    EXPECT_EQ(atlas->GetSprite("league frame 7"), nullptr);
    EXPECT_EQ(atlas->GetSprite("league mark -1"), nullptr);
    EXPECT_EQ(GeneratedArt::LeagueAtlas(), atlas);

    auto frames = GeneratedArt::AvatarFrameAtlas();
    ASSERT_EQ(frames->spriteCount(), 2);
    for (const char* name : {"frame_gold", "frame_limited"}) {
        auto s = frames->GetSprite(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->rect.width, 160);
        EXPECT_EQ(PixelOf(*s, 80, 80) & 0xff, 0u) << name;
        EXPECT_EQ(s->pivot, Vec2(0.5f, 0.5f));
    }
}

TEST_F(GeneratedEconomyArtTest, IconLooksShareTheFaceAndAddAShadowOrAHalo) {
    for (IconKind kind : {IconKind::Coin, IconKind::Chip, IconKind::Gem}) {
        auto original = GeneratedArt::CurrencyIcon(kind, IconLook::Original);
        auto shadow = GeneratedArt::CurrencyIcon(kind, IconLook::Shadow);
        auto glow = GeneratedArt::CurrencyIcon(kind, IconLook::Glow);
        EXPECT_EQ(original->rect.width, 96);
        const int margin = (static_cast<int>(shadow->rect.width) - 96) / 2;
        ASSERT_GT(margin, 0);
        EXPECT_EQ(glow->rect.width, shadow->rect.width);
        // The middle of the face is the same picture in every look.
        EXPECT_EQ(PixelOf(*original, 48, 30), PixelOf(*shadow, 48 + margin, 30 + margin));
        EXPECT_EQ(PixelOf(*original, 48, 30), PixelOf(*glow, 48 + margin, 30 + margin));
        // Just below the face: clear plain, dark under the shadow, lit in the glow.
        int lowest = 0;
        for (int y = 0; y < 96; ++y)
            if ((PixelOf(*original, 48, y) & 0xff) > 127) lowest = y;
        const int below = margin + lowest + 3;
        uint32_t s = PixelOf(*shadow, 48 + margin, below), g = PixelOf(*glow, 48 + margin, below);
        EXPECT_GT(s & 0xff, 40u);
        EXPECT_LT((s >> 24) & 0xff, 30u);
        EXPECT_GT(g & 0xff, 40u);
        EXPECT_GT((g >> 24) & 0xff, 120u);
    }
    EXPECT_NE(GeneratedArt::CurrencyIcon(IconKind::Coin, IconLook::Original),
              GeneratedArt::CurrencyIcon(IconKind::Gem, IconLook::Original));

    auto band = GeneratedArt::OverlayBand();
    EXPECT_GT(band->borderTop, 0);
    EXPECT_EQ(band->borderTop, band->borderBottom);
    EXPECT_EQ(band->borderLeft, 0);
    EXPECT_LT(PixelOf(*band, 0, 24) & 0xff, 0xffu);  // the cloth lets the table show through
}

}  // namespace
