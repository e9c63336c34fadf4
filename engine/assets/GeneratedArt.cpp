/*
 * Paints the interface's simple pictures and a full deck of cards in code, so they need no image
 * files. Each sprite function builds a text key from its arguments and hands Cached a lambda that
 * paints the texture; it runs only when the key is new. The deck is one atlas with a cache of its
 * own. Callers share the cached objects, so a change made to a returned sprite is seen by everyone
 * who asked for the same one. Colours are written as red, green, blue and alpha, with alpha in the
 * lowest byte.
 */
#include "engine/assets/GeneratedArt.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/PackArt.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

// A static inside the function is built on first use, so the cache works even when called while
// other statics are being set up.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}
std::shared_ptr<SpriteAtlas>& DeckCache() {
    static std::shared_ptr<SpriteAtlas> d;
    return d;
}

// The key must contain every argument that affects the pixels, or two different pictures would
// share one entry. It also becomes the sprite's name.
template <class F>
std::shared_ptr<Sprite> Cached(const std::string& key, F&& make) {
    auto& c = Cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    auto s = make();
    s->name = key;
    c[key] = s;
    return s;
}

// Suits count from 1 in the order hearts, diamonds, clubs, spades, as in the deck below, so 1 and
// 2 are red.
uint32_t SuitColor(int suit) {
    return (suit == 1 || suit == 2) ? 0xd02030ff : 0x202028ff;
}

void DrawSuit(Painter& p, int suit, float cx, float cy, float size) {
    p.DrawTextCentered(SuitGlyph(suit), cx, cy, size, SuitColor(suit));
}

}  // namespace

std::shared_ptr<Sprite> GeneratedArt::White() {
    return Cached("white", [] {
        auto t = Texture::Create(4, 4, "white");
        t->Fill(0xffffffff);
        return Sprite::Create(t);
    });
}

// The texture is just large enough for its corners, and the borders let it be stretched without
// distorting them. Radius 12 gives a 32-pixel square with 14-pixel borders, leaving a 4-pixel
// middle to stretch.
std::shared_ptr<Sprite> GeneratedArt::Panel(float radius, uint32_t fill, uint32_t border, float borderWidth) {
    char key[96];
    std::snprintf(key, sizeof key, "panel %.1f %08x %08x %.1f", radius, fill, border, borderWidth);
    return Cached(key, [&] {
        int size = static_cast<int>(std::ceil(radius)) * 2 + 8;
        auto t = Texture::Create(size, size, "panel");
        Painter p(*t);
        p.FillRoundedRect(0, 0, size, size, radius, fill);
        if (borderWidth > 0) p.StrokeRoundedRect(0, 0, size, size, radius, borderWidth, border);
        auto s = Sprite::Create(t);
        s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = std::ceil(radius) + 2;
        return s;
    });
}

std::shared_ptr<Sprite> GeneratedArt::ButtonBody(uint32_t rgba, float radius) {
    char key[64];
    std::snprintf(key, sizeof key, "button %08x %.1f", rgba, radius);
    return Cached(key, [&] {
        int size = static_cast<int>(std::ceil(radius)) * 2 + 8;
        auto t = Texture::Create(size, size + 6, "button");
        Painter p(*t);
        // Scales red, green and blue and leaves alpha alone. The clamp keeps a bright channel from
        // spilling into its neighbour: 240 times 1.15 is 276, which becomes 255.
        auto shade = [](uint32_t c, float k) {
            uint32_t out = c & 0xff;
            for (int s = 8; s < 32; s += 8) {
                float v = ((c >> s) & 0xff) * k;
                out |= static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)) << s;
            }
            return out;
        };
        // The dark shape lies 6 pixels lower and is painted first, so the face painted over it
        // leaves a dark lip along the bottom.
        p.FillRoundedRect(0, 6, size, size, radius, shade(rgba, 0.55f));
        p.FillRoundedRectGradient(0, 0, size, size, radius, shade(rgba, 1.15f), shade(rgba, 0.85f));
        auto s = Sprite::Create(t);
        s->borderLeft = s->borderRight = std::ceil(radius) + 2;
        s->borderTop = std::ceil(radius) + 2;
        // Six more than the top border, so the lip is not stretched. At radius 12 the texture is
        // 38 high, with 14 on top and 20 below, again leaving 4 in the middle.
        s->borderBottom = std::ceil(radius) + 8;
        return s;
    });
}

std::shared_ptr<Sprite> GeneratedArt::Circle(int d, uint32_t rgba) {
    char key[48];
    std::snprintf(key, sizeof key, "circle %d %08x", d, rgba);
    return Cached(key, [&] {
        auto t = Texture::Create(d, d, "circle");
        // The radius is half a pixel short of the edge, so the outline stays inside the texture: a
        // size of 64 gives 31.5.
        Painter(*t).FillCircle(d * 0.5f, d * 0.5f, d * 0.5f - 0.5f, rgba);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::Avatar(const std::string& name, int d) {
    // The size stands before the name, so a name holding digits or spaces cannot form the key of
    // another pair.
    return Cached("avatar " + std::to_string(d) + " " + name, [&] {
        static const uint32_t kColors[] = {0xe57373ff, 0x64b5f6ff, 0x81c784ff, 0xffb74dff,
                                           0xba68c8ff, 0x4db6acff, 0xf06292ff, 0x9575cdff};
        // Hashes the bytes of the name with wrapping 32-bit arithmetic, so a name gets the same
        // colour on every run. The remainder taken below must match the number of colours in the
        // table.
        uint32_t h = 2166136261u;
        for (unsigned char c : name) h = (h ^ c) * 16777619u;
        auto t = Texture::Create(d, d, "avatar");
        Painter p(*t);
        p.FillCircle(d * 0.5f, d * 0.5f, d * 0.5f - 0.5f, kColors[h % 8]);
        std::string first;
        std::string_view sv(name);
        size_t i = 0;
        // Finds the first character that is not a space and keeps all its bytes, so a letter
        // outside ASCII stays whole. Only a to z are raised to capitals: " anna" gives "A". An
        // empty name or one of spaces gives a plain disc.
        while (i < sv.size()) {
            size_t start = i;
            char32_t cp = NextCodepoint(sv, i);
            if (cp != ' ') {
                first.assign(sv.substr(start, i - start));
                if (cp >= 'a' && cp <= 'z') first[0] = static_cast<char>(cp - 32);
                break;
            }
        }
        if (!first.empty()) p.DrawTextCentered(first, d * 0.5f, d * 0.5f, d * 0.5f, 0xffffffff, true);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::Icon(IconKind kind, int size) {
    return Cached("icon " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(size), [&] {
        auto t = Texture::Create(size, size, "icon");
        Painter p(*t);
        // All shapes are laid out from the centre c and the reach r, so they scale with the size.
        // At size 100 r is 46, which leaves a margin of 4.
        float c = size * 0.5f, r = size * 0.46f;
        switch (kind) {
            case IconKind::Coin:
                p.FillCircle(c, c, r, 0xc8901aff);
                p.FillCircle(c, c, r * 0.82f, 0xf5c542ff);
                p.StrokeCircle(c, c, r * 0.62f, size * 0.04f, 0xc8901aff);
                break;
            case IconKind::Chip:
                p.FillCircle(c, c, r, 0x2e7dd7ff);
                // Eight white dots, 45 degrees apart, near the rim.
                for (int i = 0; i < 8; ++i) {
                    float a = i * Mathf::PI / 4;
                    p.FillCircle(c + std::cos(a) * r * 0.8f, c + std::sin(a) * r * 0.8f, r * 0.12f, 0xffffffff);
                }
                p.StrokeCircle(c, c, r * 0.55f, size * 0.05f, 0xffffffff);
                break;
            case IconKind::Gem:
                p.FillPolygon({{c - r, c * 0.8f},
                               {c - r * 0.5f, c - r * 0.6f},
                               {c + r * 0.5f, c - r * 0.6f},
                               {c + r, c * 0.8f},
                               {c, c + r}},
                              0x2bd4a8ff);
                // A lighter facet over the lower part, sharing the bottom point with the outline.
                p.FillPolygon({{c - r * 0.5f, c * 0.8f}, {c + r * 0.5f, c * 0.8f}, {c, c + r}}, 0x7cf2d2ff);
                break;
            case IconKind::Close:
                p.FillPolygon(
                    {{c - r, c - r * 0.8f}, {c - r * 0.8f, c - r}, {c + r, c + r * 0.8f}, {c + r * 0.8f, c + r}},
                    0xffffffff);
                p.FillPolygon(
                    {{c + r, c - r * 0.8f}, {c + r * 0.8f, c - r}, {c - r, c + r * 0.8f}, {c - r * 0.8f, c + r}},
                    0xffffffff);
                break;
            case IconKind::Check:
                p.FillPolygon({{c - r, c},
                               {c - r * 0.7f, c - r * 0.3f},
                               {c - r * 0.2f, c + r * 0.2f},
                               {c + r * 0.75f, c - r * 0.8f},
                               {c + r, c - r * 0.5f},
                               {c - r * 0.2f, c + r * 0.8f}},
                              0xffffffff);
                break;
            case IconKind::Star: {
                std::vector<Vec2> pts;
                // Ten points 36 degrees apart, starting straight up since y grows downwards. Even
                // points lie on the outer radius and odd ones at 0.45 of it, which makes five
                // tips.
                for (int i = 0; i < 10; ++i) {
                    float a = -Mathf::PI / 2 + i * Mathf::PI / 5;
                    float rr = i % 2 ? r * 0.45f : r;
                    pts.push_back({c + std::cos(a) * rr, c + std::sin(a) * rr});
                }
                p.FillPolygon(pts, 0xffd54fff);
                break;
            }
            case IconKind::Arrow:
                p.FillPolygon({{c - r, c - r * 0.25f},
                               {c + r * 0.1f, c - r * 0.25f},
                               {c + r * 0.1f, c - r * 0.7f},
                               {c + r, c},
                               {c + r * 0.1f, c + r * 0.7f},
                               {c + r * 0.1f, c + r * 0.25f},
                               {c - r, c + r * 0.25f}},
                              0xffffffff);
                break;
            case IconKind::Lock:
                // The shackle is a full outline reaching down to 0.2 r below the centre; the body,
                // which starts 0.1 r above it, is painted afterwards and covers its lower end.
                p.StrokeRoundedRect(c - r * 0.45f, c - r * 0.9f, r * 0.9f, r * 1.1f, r * 0.45f, size * 0.08f,
                                    0xffffffff);
                p.FillRoundedRect(c - r * 0.7f, c - r * 0.1f, r * 1.4f, r * 1.05f, size * 0.08f, 0xffffffff);
                break;
        }
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::SuitSign(int suit, int size) {
    return Cached("suit " + std::to_string(suit) + " " + std::to_string(size), [&] {
        auto t = Texture::Create(size, size, "suit");
        Painter p(*t);
        DrawSuit(p, suit, size * 0.5f, size * 0.5f, size * 0.9f);
        return Sprite::Create(t);
    });
}

std::shared_ptr<SpriteAtlas> GeneratedArt::DeckAtlas() {
    auto& d = DeckCache();
    if (d) return d;
    // One cell per card: a column for each rank, a row for each suit and a fifth row for the back,
    // 2340 by 1325 pixels in all.
    const int cw = 180, ch = 265, cols = 13, rows = 5;
    auto tex = Texture::Create(cw * cols, ch * rows, "deck");
    Painter p(*tex);
    auto atlas = std::make_shared<SpriteAtlas>("Zavik/Decks/default");
    static const char* kRankCode[] = {"rank_2", "rank_3",  "rank_4", "rank_5", "rank_6", "rank_7", "rank_8",
                                      "rank_9", "rank_10", "rank_J", "rank_Q", "rank_K", "rank_A"};
    static const char* kRankText[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char* kSuitCode[] = {"suit_H", "suit_D", "suit_C", "suit_S"};
    // The painter counts rows from the top, so the row is turned over here: row 0 starts at 1325 -
    // 265 = 1060 and row 4 at 0.
    auto add = [&](const std::string& name, int col, int row) {
        // Sprite rectangles count rows from the bottom of the texture.
        Rect r(static_cast<float>(col * cw), static_cast<float>(tex->height() - (row + 1) * ch), cw, ch);
        atlas->Add(Sprite::Create(tex, r, name));
    };
    for (int s = 0; s < 4; ++s) {
        int suit = s + 1;
        for (int k = 0; k < 13; ++k) {
            float x = static_cast<float>(k * cw), y = static_cast<float>(s * ch);
            // The card is inset by 2 pixels on each side, which keeps neighbouring cards 4 pixels
            // apart in the shared texture.
            p.FillRoundedRect(x + 2, y + 2, cw - 4, ch - 4, 14, 0xfdfdf8ff);
            p.StrokeRoundedRect(x + 2, y + 2, cw - 4, ch - 4, 14, 2, 0xb8b8b0ff);
            p.DrawTextCentered(kRankText[k], x + 28, y + 32, 38, SuitColor(suit), true);
            DrawSuit(p, suit, x + 28, y + 70, 30);
            DrawSuit(p, suit, x + cw * 0.5f, y + ch * 0.55f, 96);
            p.DrawTextCentered(kRankText[k], x + cw - 28, y + ch - 32, 38, SuitColor(suit), true);
            // Sprites are looked up by rank and suit codes, so the ten of hearts is "rank_10
            // suit_H".
            add(std::string(kRankCode[k]) + " " + kSuitCode[s], k, s);
        }
    }
    // The back, then an empty slot.
    float bx = 0, by = 4 * ch;
    p.FillRoundedRect(bx + 2, by + 2, cw - 4, ch - 4, 14, 0xf4f4f0ff);
    p.FillRoundedRect(bx + 12, by + 12, cw - 24, ch - 24, 8, 0x8e1b2cff);
    // Seven rings with radii from 12 to 78, the last reaching half the width of the 156-pixel red
    // field.
    for (int i = 0; i < 7; ++i) p.StrokeCircle(bx + cw * 0.5f, by + ch * 0.5f, 12.0f + i * 11.0f, 2.5f, 0xd9a441ff);
    add("rank_I suit_I", 0, 4);
    // Stored only once every card is in, so the cache holds no half-built deck.
    d = atlas;
    return d;
}

// Releases the caches' own references. A sprite still held elsewhere lives on, while the next
// request paints a new one, so old and new copies can exist side by side.
void GeneratedArt::ClearCache() {
    Cache().clear();
    DeckCache().reset();
    GeneratedArtParts::ClearCache();
}

}  // namespace engine
