// Writes one PNG sheet of the generated art the players see in the economy and at the seats: the
// nine currency icons, turning frames of each currency, the league frames and marks round an
// avatar, the avatar frames and the overlay band. Usage: zavik-art-sheet OUT.png
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "economy/CurrencyArt.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/PackWriter.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

using namespace engine;

namespace {

// Draws a sprite's region with its top-left corner at (x, y).
void Blit(Texture& dst, const Sprite& s, int x, int y) {
    const Texture& src = *s.texture;
    const int top = src.height() - static_cast<int>(s.rect.y + s.rect.height);
    Painter p(dst);
    for (int j = 0; j < static_cast<int>(s.rect.height); ++j)
        for (int i = 0; i < static_cast<int>(s.rect.width); ++i) {
            uint32_t c = src.GetPixel32(static_cast<int>(s.rect.x) + i, top + j);
            if (c & 0xff) p.Blend(x + i, y + j, c | 0xffu, (c & 0xff) / 255.0f);
        }
}

// Stretches a sliced band to w x h: rows inside the borders repeat the middle row.
void BlitBand(Texture& dst, const Sprite& s, int x, int y, int w, int h) {
    const Texture& src = *s.texture;
    const int sh = static_cast<int>(s.rect.height), top = static_cast<int>(s.borderTop),
              bottom = static_cast<int>(s.borderBottom);
    Painter p(dst);
    for (int j = 0; j < h; ++j) {
        int row = j < top ? j : (j >= h - bottom ? sh - (h - j) : sh / 2);
        uint32_t c = src.GetPixel32(0, row);
        for (int i = 0; i < w; ++i) p.Blend(x + i, y + j, c | 0xffu, (c & 0xff) / 255.0f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zavik-art-sheet OUT.png\n");
        return 2;
    }
    const int width = 1180, height = 1020;
    auto sheet = Texture::Create(width, height, "sheet");
    Painter p(*sheet);
    p.FillRoundedRectGradient(0, 0, width, height, 0, 0x1d6b3eff, 0x0f4426ff);
    const uint32_t panel = 0x0c2a18c0, text = 0xf1ead2ff;

    // The nine icons, each look in its own column group.
    p.FillRoundedRect(20, 20, width - 40, 190, 18, panel);
    p.DrawTextCentered("original / shadow / glow", width * 0.5f, 42, 22, text);
    const zavik::VirtualCurrency currencies[] = {zavik::VirtualCurrency::coins, zavik::VirtualCurrency::chips,
                                                 zavik::VirtualCurrency::gems};
    int x = 40;
    for (zavik::VirtualCurrency currency : currencies)
        for (int look = 0; look < 3; ++look) {
            auto s = zavik::CurrencyArt::Icon(currency, static_cast<zavik::VirtualCurrencyIconType>(look));
            Blit(*sheet, *s, x + (120 - static_cast<int>(s->rect.width)) / 2,
                 70 + (120 - static_cast<int>(s->rect.height)) / 2);
            x += 122;
        }

    // Turning frames, every fifth of each currency.
    p.FillRoundedRect(20, 225, width - 40, 360, 18, panel);
    for (int c = 0; c < 3; ++c) {
        auto atlas = zavik::CurrencyArt::RotationAtlas(currencies[c]);
        for (int i = 0; i < 12; ++i) {
            auto s = atlas->GetSprite(zavik::CurrencyArt::RotationFrameName(currencies[c], i * 5));
            Blit(*sheet, *s, 40 + i * 93, 240 + c * 112);
        }
    }

    // League frames round an avatar, marks below.
    p.FillRoundedRect(20, 600, width - 40, 260, 18, panel);
    auto league = GeneratedArt::LeagueAtlas();
    for (int n = 0; n < GeneratedArt::kLeagueCount; ++n) {
        int fx = 40 + n * 162, fy = 612;
        Blit(*sheet, *GeneratedArt::Avatar("Player " + std::to_string(n), 114), fx + 23, fy + 23);
        Blit(*sheet, *league->GetSprite("league frame " + std::to_string(n)), fx, fy);
        Blit(*sheet, *league->GetSprite("league mark " + std::to_string(n)), fx + 48, fy + 172);
    }

    // Avatar frames and the overlay band.
    p.FillRoundedRect(20, 875, width - 40, 130, 18, panel);
    auto frames = GeneratedArt::AvatarFrameAtlas();
    int ax = 30;
    for (const auto& s : frames->sprites()) {
        Blit(*sheet, *GeneratedArt::Avatar(s->name, 114), ax + 23, 860 + 23 - 10);
        Blit(*sheet, *s, ax, 860 - 10);
        ax += 170;
    }
    BlitBand(*sheet, *GeneratedArt::OverlayBand(), 380, 895, 780, 90);
    p.DrawTextCentered("Lost control", 770, 940, 30, text, true);

    std::ofstream out(argv[1], std::ios::binary);
    out << PackWriter::EncodePng(*sheet);
    return out ? 0 : 1;
}
