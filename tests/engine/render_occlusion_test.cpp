// The world pass announces the opaque middles of its card quads as occluders, so the shadows
// and cards under them are partly left out: a fanned hand over a patterned cloth must come out
// bit for bit as it does through a renderer that ignores occluders, at every turn, size, mirror
// and fade in the table, and the frame must show the cards.

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/SceneRenderer.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

// Forwards everything but the occluders (the base class's SetOccluders does nothing).
class IgnoresOccluders : public Renderer {
public:
    explicit IgnoresOccluders(Renderer& to) : _to(to) {}
    int Width() const override { return _to.Width(); }
    int Height() const override { return _to.Height(); }
    void BeginFrame(float r, float g, float b) override { _to.BeginFrame(r, g, b); }
    void DrawTriangles(const Texture* t, const RenderVertex* v, int nv, const int* i, int ni) override {
        _to.DrawTriangles(t, v, nv, i, ni);
    }
    void SetClip(const std::optional<PixelRect>& clip) override { _to.SetClip(clip); }
    void EndFrame() override { _to.EndFrame(); }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return _to.ReadPixels(rgba, w, h); }
    bool SaveScreenshot(const std::string& path) override { return _to.SaveScreenshot(path); }
    int DrawCalls() const override { return _to.DrawCalls(); }

private:
    // A reference, so the wrapped renderer must outlive this object, and what is drawn through
    // either one lands in the same frame.
    Renderer& _to;
};

// Steps the caller's state in place by xorshift, so a fixed seed gives the same noise on each run.
// The seed must not be zero: the shifts and xors turn 0 into 0 again.
uint32_t Next(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// Three card cells of 60 x 88 texels: a transparent margin of 2, rounded corners of radius 9 with
// a soft edge, and noisy opaque colour inside.
std::shared_ptr<Texture> CardAtlas() {
    const int cw = 60, ch = 88;
    auto t = Texture::Create(cw * 3, ch, "cards");
    uint32_t seed = 5;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw * 3; ++x) {
            const float lx = static_cast<float>(x % cw) + 0.5f, ly = y + 0.5f;
            // How far the texel centre lies beyond the box set 11 texels in from the cell's edges
            // (2 + 9), and 0 inside it. Halfway down a cell's left edge, x = 0 gives 10.5 - 9 =
            // 1.5 and alpha 0, x = 1 gives 0.5 and alpha 128, x = 2 gives -0.5 and alpha 255.
            const float qx = std::max({0.f, 11 - lx, lx - (cw - 11)}), qy = std::max({0.f, 11 - ly, ly - (ch - 11)});
            const float out = std::hypot(qx, qy) - 9;  // past the rounded edge
            const uint32_t a = out >= 1 ? 0 : out > 0 ? 128 : 255;
            // Alpha is the low byte. Transparent texels get noisy colour too, so colour leaking
            // out of them would show.
            t->SetPixel32(x, y, (Next(seed) & 0xffffff00u) | a);
        }
    t->MarkChanged();
    return t;
}

struct Fan {
    const char* name;
    float turn;   // degrees added to every card's turn
    float scale;  // of every card
    bool mirrored;
    float alpha;  // of every card
};

// Keeps plain pointers to the sprite components, so one set of seven cards and seven shadows is
// moved and faded for each row of the table instead of being built anew.
class WorldOcclusion : public uitest::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        renderer = SdlRenderer::Create(SdlRenderer::Mode::Headless, 750, 1334);
        ASSERT_NE(renderer, nullptr);
        GameObject* camObj = GameObject::Create("camera");
        camObj->transform()->SetPosition(Vec3(0, 0, -100));
        auto* cam = camObj->AddComponent<Camera>();
        // Half of the frame's 1334 rows.
        cam->orthographicSize = 667;
        auto cloth = Texture::Create(25, 44, "cloth");
        uint32_t seed = 3;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 25; ++x) cloth->SetPixel32(x, y, Next(seed) | 0xff);
        cloth->MarkChanged();
        GameObject* ground = GameObject::Create("cloth");
        ground->transform()->SetPosition(Vec3(0, 0, 50));
        // Stretches the 25 x 44 cloth to the frame's size: 25 * 30 = 750 and 44 * 30.32 = 1334.08.
        ground->transform()->SetLocalScale(Vec3(30, 30.32f, 1));
        auto* groundSprite = ground->AddComponent<SpriteRenderer>();
        groundSprite->sprite = Sprite::Create(cloth);
        groundSprite->sortingOrder = -1;

        auto atlas = CardAtlas();
        auto shadowPicture = Texture::Create(16, 16, "shadow");
        shadowPicture->Fill(0x00000060);
        shadowPicture->MarkChanged();
        for (int i = 0; i < 7; ++i) {
            GameObject* card = GameObject::Create("card");
            auto* sprite = card->AddComponent<SpriteRenderer>();
            // The seven cards share three cells: card 4 takes cell 1, which starts at x = 60.
            sprite->sprite = Sprite::Create(atlas, Rect(static_cast<float>(60 * (i % 3)), 0, 60, 88), "card");
            sprite->sortingOrder = 10;
            cards.push_back(sprite);
            GameObject* shadow = GameObject::Create("shadow");
            auto* shade = shadow->AddComponent<SpriteRenderer>();
            shade->sprite = Sprite::Create(shadowPicture);
            // One below the cards' 10 and above the cloth's -1, so a shadow lies under its
            // neighbours' cards as well as its own.
            shade->sortingOrder = 9;
            shadows.push_back(shade);
        }
    }
    // Sets everything a table row varies, alpha included, so it also brings back the cards that
    // the test hid at the end of the row before.
    void Place(const Fan& fan) {
        for (size_t i = 0; i < cards.size(); ++i) {
            const float k = static_cast<float>(i) - 3;
            // Spreads the hand by 9 degrees a card about the middle one, where k is 0: with no
            // added turn the first card stands at 27 degrees and the last at -27.
            const float turn = fan.turn - k * 9;
            Transform* t = cards[i]->transform();
            // The fractions 0.37 and 0.21 keep the card centres off whole units. Depth falls as k
            // rises, so later cards are nearer the camera at z = -100.
            t->SetPosition(Vec3(k * 45 * fan.scale + 0.37f, -300 - std::fabs(k) * 12 + 0.21f, -k));
            t->SetLocalRotation(Vec3(0, 0, turn));
            t->SetLocalScale(Vec3(2.5f * fan.scale, 2.5f * fan.scale, 1));
            cards[i]->flipX = fan.mirrored;
            cards[i]->color.a = fan.alpha;
            Transform* s = shadows[i]->transform();
            s->SetPosition(Vec3(k * 45 * fan.scale - 8, -310 - std::fabs(k) * 12, -k));
            s->SetLocalRotation(Vec3(0, 0, turn));
            // The 16 x 16 picture becomes 160 x 232 against the card's 150 x 220, so a rim of
            // shadow stays visible round the opaque card. The fan's fade is not applied to
            // shadows.
            s->SetLocalScale(Vec3(10 * fan.scale, 14.5f * fan.scale, 1));
        }
    }
    std::vector<uint8_t> Frame(Renderer& r) {
        scene.Render(r);
        r.EndFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(r.ReadPixels(px, w, h));
        return px;
    }

    std::unique_ptr<SdlRenderer> renderer;
    SceneRenderer scene;
    std::vector<SpriteRenderer*> cards, shadows;
};

TEST_F(WorldOcclusion, LeavesTheFrameAsItIsWithoutOccluders) {
    const Fan fans[] = {
        {"upright middle card", 0, 1, false, 1},
        {"turned a little", 3.7f, 1, false, 1},
        {"turned far", 61, 1, false, 1},
        {"on its side", 90, 1, false, 1},
        {"upside down", 180, 1, false, 1},
        {"small", -13, 0.3f, false, 1},
        {"large", 7, 1.9f, false, 1},
        {"mirrored", 21, 1, true, 1},
        {"faded cards (no occluders)", 15, 1, false, 0.8f},
    };
    // Both ways draw into the one renderer, so each frame's pixels are copied out by Frame before
    // the next is drawn.
    IgnoresOccluders plain(*renderer);
    for (const Fan& fan : fans) {
        SCOPED_TRACE(fan.name);
        Place(fan);
        const std::vector<uint8_t> expected = Frame(plain);
        const std::vector<uint8_t> drawn = Frame(*renderer);
        ASSERT_EQ(expected.size(), drawn.size());
        size_t differing = 0, first = 0;
        // The count goes up only when the four bytes differ, and `first` is taken on the first
        // such pixel, as a pixel index rather than a byte offset.
        for (size_t i = 0; i < drawn.size(); i += 4)
            if (std::memcmp(&drawn[i], &expected[i], 4) != 0 && differing++ == 0) first = i / 4;
        EXPECT_EQ(differing, 0u) << "first at x " << first % 750 << ", y " << first / 750;
        // The cards are there: hidden, a good part of the frame changes.
        for (SpriteRenderer* card : cards) card->color.a = 0;
        // The shadows stay, so the pixels that change are due to the cards alone.
        const std::vector<uint8_t> without = Frame(*renderer);
        size_t cardPixels = 0;
        for (size_t i = 0; i < drawn.size(); i += 4) cardPixels += std::memcmp(&drawn[i], &without[i], 4) != 0;
        // At scale 1 a card's cell measures 150 x 220, or 33000, so 40000 asks for more than one
        // card's worth. At scale 0.3 it is 45 x 66, or 2970, hence the lower bound.
        EXPECT_GT(cardPixels, fan.scale < 0.5f ? 5000u : 40000u);
    }
}

}  // namespace
