/*
 * Paints the card backs in code and serves them as named sprites from a single bank in the scene.
 * GeneratedAtlas draws the kBacks styles side by side into one texture and cuts a sprite out for
 * each; Awake lets the first bank claim _instance and take that shared atlas if the scene gave it
 * none. GetCardBack then finds a sprite by the codename its style carries.
 */
#include "table/CardBackBank.h"

#include <cmath>
#include <cstdint>

#include "engine/assets/Painter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "table/CardTableLink.h"

namespace zavik {

namespace {

constexpr int kBackWidth = 180;
constexpr int kBackHeight = 265;

// How one card back looks: a light rim, a coloured field with an ornament, a thin gold frame.
struct BackStyle {
    const char* Codename;
    std::uint32_t Base;
    std::uint32_t Field;
    // Shared by the lattice, the medallion's rings and the frame.
    std::uint32_t Ornament;
};

// One entry per card-back skin of the catalogue.
constexpr BackStyle kBacks[] = {
    {"back_blue", 0xf4f4f0ff, 0x1d4f91ff, 0xd9a441ff},
};

// Later shapes cover earlier ones, so the medallion's disc has to follow the lattice. Alternate
// rows shift by 10: the row at y + 24 gives 24 / 20 = 1, odd, and starts at x + 34, while the one
// at y + 44 gives 2 and starts at x + 24.
void DrawBack(engine::Painter& p, const BackStyle& style, float x, float y) {
    const float w = kBackWidth, h = kBackHeight;
    p.FillRoundedRect(x + 2, y + 2, w - 4, h - 4, 14, style.Base);
    p.FillRoundedRect(x + 12, y + 12, w - 24, h - 24, 8, style.Field);
    // A diamond lattice with a medallion in the middle.
    for (float yy = y + 24; yy < y + h - 20; yy += 20)
        for (float xx = x + 24 + (static_cast<int>((yy - y) / 20) % 2) * 10; xx < x + w - 20; xx += 20)
            p.FillPolygon({{xx, yy - 6}, {xx + 5, yy}, {xx, yy + 6}, {xx - 5, yy}}, style.Ornament);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    p.FillCircle(cx, cy, 30, style.Field);
    p.StrokeCircle(cx, cy, 30, 3, style.Ornament);
    p.StrokeCircle(cx, cy, 20, 2, style.Ornament);
    p.StrokeRoundedRect(x + 12, y + 12, w - 24, h - 24, 8, 2, style.Ornament);
}

}  // namespace

const std::vector<std::string>& CardBackBank::GeneratedCodenames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const BackStyle& style : kBacks) out.emplace_back(style.Codename);
        return out;
    }();
    return names;
}

std::shared_ptr<engine::SpriteAtlas> CardBackBank::GeneratedAtlas() {
    static const std::shared_ptr<engine::SpriteAtlas> atlas = [] {
        // The strip's width and the sprites follow the table, so a new style needs just its row in
        // kBacks; entry i begins at column i * 180.
        constexpr int count = static_cast<int>(std::size(kBacks));
        auto texture = engine::Texture::Create(kBackWidth * count, kBackHeight, "card backs");
        engine::Painter painter(*texture);
        auto made = std::make_shared<engine::SpriteAtlas>("card backs");
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i * kBackWidth);
            DrawBack(painter, kBacks[i], x, 0);
            made->Add(engine::Sprite::Create(texture, engine::Rect(x, 0, kBackWidth, kBackHeight), kBacks[i].Codename));
        }
        texture->MarkChanged();
        return made;
    }();
    return atlas;
}

std::shared_ptr<engine::Sprite> CardBackBank::GetCardBack(const std::string& codename) const {
    return Atlas ? Atlas->GetSprite(codename) : nullptr;
}

void CardBackBank::Awake() {
    CardTableLink::InstallCardViews();
    Claim();
}

void CardBackBank::Claim() {
    if (_instance == this) return;
    // A later bank takes its whole game object with it and returns before it is given an atlas.
    if (_instance) {
        engine::Log::Info("One CardBackBank Destroyed");
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    if (!Atlas) Atlas = GeneratedAtlas();
}

void CardBackBank::OnDestroy() {
    // A rejected duplicate gets here too and must not clear the pointer to the bank in use.
    if (_instance == this) _instance = nullptr;
}

}  // namespace zavik
