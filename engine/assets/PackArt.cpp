/*
 * Draws card decks and table backgrounds from a style and packs each as an archive of PNG sheets
 * plus a skin.json manifest. DeckPack fills a grid of faces through DrawFace, adds the back and a
 * sheet of two shadows; TablePack paints a felt and an ornament of equal size. Both record where
 * each picture lies through SpriteEntry and share DrawPattern. One Stamps object serves a whole
 * deck, so repeated glyphs are rasterised once. The manifest refers to images and sprites by plain
 * strings, which have to match the names given to PackWriter and SpriteEntry.
 */
#include "engine/assets/PackArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/PackWriter.h"
#include "engine/assets/Painter.h"
#include "engine/image/Texture.h"
#include "engine/json/Json.h"

namespace engine {

// Suits count from 1 as hearts, diamonds, clubs, spades, and any other number also gives the
// spade. The order has to agree with suitCodes in DeckPack and with the red ink test in DrawFace.
const char* SuitGlyph(int suit) {
    switch (suit) {
        case 1: return "\u2665";
        case 2: return "\u2666";
        case 3: return "\u2663";
        default: return "\u2660";
    }
}

namespace {

constexpr int kCols = 13;
// Four rows of suits and one for the back.
constexpr int kRows = 5;

std::uint32_t WithAlpha(std::uint32_t rgba, std::uint8_t alpha) {
    return (rgba & 0xffffff00u) | alpha;
}

// Blends each of the four bytes on its own, alpha included. From 0x10 to 0x30 with t = 0.25 gives
// 16 + 32 * 0.25 = 24, or 0x18. t has to stay within 0 to 1, or a byte could spill into its
// neighbour.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float va = static_cast<float>((a >> shift) & 0xff), vb = static_cast<float>((b >> shift) & 0xff);
        out |= static_cast<std::uint32_t>(std::lround(va + (vb - va) * t)) << shift;
    }
    return out;
}

// Text drawn once into its own small texture and then stamped wherever it is needed.
class Stamps {
public:
    // The reference stays good for the life of this object, even while later calls add entries,
    // because the map keeps the texture alive. DrawFace relies on that when it holds two stamps
    // and asks for more.
    const Texture& Get(const std::string& text, float size, std::uint32_t rgba, bool bold) {
        const std::string key = text + "|" + std::to_string(size) + "|" + std::to_string(rgba) + (bold ? "b" : "");
        auto it = _cache.find(key);
        if (it != _cache.end()) return *it->second;
        // The texture is twice as wide as high, leaving room for an index such as "10". Size 36
        // gives a side of 80 + 4 = 84, so 168 x 84 with the text centred at (84, 42).
        const int side = static_cast<int>(std::ceil(size * 2.2f)) + 4;
        auto t = Texture::Create(side * 2, side);
        Painter p(*t);
        p.DrawTextCentered(text, side, side * 0.5f, size, rgba, bold);
        return *_cache.emplace(key, t).first->second;
    }

    static void Stamp(Painter& p, const Texture& src, float cx, float cy) {
        // Turns the wanted centre into a whole-pixel top left corner, so glyphs are copied pixel
        // for pixel without resampling.
        const int ox = static_cast<int>(std::lround(cx - src.width() * 0.5f));
        const int oy = static_cast<int>(std::lround(cy - src.height() * 0.5f));
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const std::uint32_t px = src.GetPixel32(x, y);
                if ((px & 0xff) == 0) continue;
                // The stamp's alpha is passed as coverage and the colour itself is made opaque;
                // leaving alpha in both would apply it twice and thin the soft edges.
                p.Blend(ox + x, oy + y, px | 0xff, (px & 0xff) / 255.0f);
            }
    }

private:
    std::map<std::string, std::shared_ptr<Texture>> _cache;
};

// Rings and Rosette have fixed sizes around the centre and don't grow with the area, while the
// other patterns repeat until they fill it. The colour's own alpha decides how strongly the
// pattern shows.
void DrawPattern(Painter& p, BackPattern pattern, float x, float y, float w, float h, std::uint32_t colour) {
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    switch (pattern) {
        case BackPattern::Rings:
            // Seven radii from 10 to 76, 11 apart.
            for (int i = 0; i < 7; ++i) p.StrokeCircle(cx, cy, 10.0f + i * 11.0f, 2.5f, colour);
            break;
        case BackPattern::Lattice:
            // Rows are 20 apart and every second one is shifted by 10, so the diamonds interlock.
            // At yy = y + 30 the row number is 1 and xx starts at x + 20.
            for (float yy = y + 10; yy < y + h - 8; yy += 20)
                for (float xx = x + 10 + (static_cast<int>((yy - y) / 20) % 2) * 10; xx < x + w - 8; xx += 20)
                    p.FillPolygon({{xx, yy - 7}, {xx + 6, yy}, {xx, yy + 7}, {xx - 6, yy}}, colour);
            break;
        case BackPattern::Stripes:
            // Diagonal bands, 7 of every 18 pixels, with a soft edge.
            for (int yy = static_cast<int>(y); yy < static_cast<int>(y + h); ++yy)
                for (int xx = static_cast<int>(x); xx < static_cast<int>(x + w); ++xx) {
                    // fmod keeps the sign of its first argument, and xx - yy goes negative low on
                    // the left. Adding 18000, a multiple of 18, keeps the phase positive without
                    // moving the bands: xx - yy = -5 gives 13.
                    const float phase = std::fmod(static_cast<float>(xx - yy) + 18000.0f, 18.0f);
                    // Phases 1 to 6 are fully covered and 0 and 7 by half, which adds up to the 7
                    // pixels of a band.
                    const float cover = std::clamp(std::min(phase, 7.0f - phase) + 0.5f, 0.0f, 1.0f);
                    if (cover > 0) p.Blend(xx, yy, colour, cover);
                }
            break;
        case BackPattern::Dots:
            // A square grid of dots with a pitch of 16 pixels, starting 9 in from the edges.
            for (float yy = y + 9; yy < y + h - 4; yy += 16)
                for (float xx = x + 9; xx < x + w - 4; xx += 16) p.FillCircle(xx, yy, 3.2f, colour);
            break;
        case BackPattern::Rosette:
            for (int i = 0; i < 12; ++i) {
                // Twelve circles at 30 degree steps. Their centres lie 34 from the middle and
                // their radius is 34 too, so they all cross at one point, which the disc drawn
                // afterwards covers.
                const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
                p.StrokeCircle(cx + std::cos(a) * 34, cy + std::sin(a) * 34, 34, 2.0f, colour);
            }
            p.FillCircle(cx, cy, 10, colour);
            break;
    }
}

// Pip centres of the number cards inside a 180 x 265 face, by rank 2 to 10.
std::vector<Vec2> Pips(int rank) {
    // Columns keep clear of the corner indices.
    const float l = 66, m = 90, r = 114, t = 68, b = 197, c = 132.5f;
    // q1 and q3 divide the span from t to b into three steps of 43: 68, 111, 154, 197. u and d lie
    // 32.5 above and below the centre, about halfway to the outer rows.
    const float q1 = 111, q3 = 154, u = 100, d = 165;
    switch (rank) {
        case 2: return {{m, t}, {m, b}};
        case 3: return {{m, t}, {m, c}, {m, b}};
        case 4: return {{l, t}, {r, t}, {l, b}, {r, b}};
        case 5: return {{l, t}, {r, t}, {m, c}, {l, b}, {r, b}};
        case 6: return {{l, t}, {r, t}, {l, c}, {r, c}, {l, b}, {r, b}};
        case 7: return {{l, t}, {r, t}, {m, u}, {l, c}, {r, c}, {l, b}, {r, b}};
        case 8: return {{l, t}, {r, t}, {m, u}, {l, c}, {r, c}, {m, d}, {l, b}, {r, b}};
        case 9: return {{l, t}, {r, t}, {l, q1}, {r, q1}, {m, c}, {l, q3}, {r, q3}, {l, b}, {r, b}};
        // Ten moves its two middle pips 12 further out, to 88 and 177, so that each sits between
        // the first two or the last two rows of the side columns.
        default: return {{l, t}, {r, t}, {m, u - 12}, {l, q1}, {r, q1}, {l, q3}, {r, q3}, {m, d + 12}, {l, b}, {r, b}};
    }
}

JsonNode NumberArray(std::initializer_list<double> values) {
    JsonNode a = JsonNode::MakeArray();
    for (double v : values) a.Add(JsonNode::MakeFloat(v));
    return a;
}

// The rectangle is in pixels of the named image, with y counted from the top as the painter does.
JsonNode SpriteEntry(const std::string& name, const std::string& image, float x, float y, float w, float h) {
    JsonNode s = JsonNode::MakeObject();
    s.Set("name", name);
    s.Set("image", image);
    s.Set("rect", NumberArray({x, y, w, h}));
    return s;
}

// x and y are the top left corner of the card's cell in the sheet. Suits run from 1 to 4 and ranks
// from 2 to 14, where 11 to 14 are jack, queen, king and ace.
void DrawFace(Painter& p, Stamps& stamps, const DeckStyle& style, int suit, int rank, float x, float y) {
    const float cw = PackArt::kCardWidth, ch = PackArt::kCardHeight;
    const std::uint32_t ink = (suit == 1 || suit == 2) ? style.Red : style.Black;
    // The 2 pixel inset leaves a 4 pixel gap between neighbouring faces in the sheet.
    p.FillRoundedRect(x + 2, y + 2, cw - 4, ch - 4, 14, style.Face);
    p.StrokeRoundedRect(x + 2, y + 2, cw - 4, ch - 4, 14, 2, style.Edge);

    const char* numbers[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // Number cards take their index from the array, so rank 2 reads element 0 and rank 10 element
    // 8. The letters come from the style, which lets a deck use its own.
    const std::string index = rank <= 10   ? numbers[rank - 2]
                              : rank == 11 ? style.Jack
                              : rank == 12 ? style.Queen
                              : rank == 13 ? style.King
                                           : style.Ace;
    const float indexSize = style.Jumbo ? 56.0f : 36.0f;
    const float indexX = style.Jumbo ? 34.0f : 26.0f;
    const float suitY = style.Jumbo ? 82.0f : 64.0f;
    const Texture& indexText = stamps.Get(index, indexSize, ink, true);
    const Texture& smallSuit = stamps.Get(SuitGlyph(suit), style.Jumbo ? 32.0f : 28.0f, ink, false);
    Stamps::Stamp(p, indexText, x + indexX, y + (style.Jumbo ? 38 : 30));
    Stamps::Stamp(p, smallSuit, x + indexX, y + suitY);
    // The lower right index mirrors the position of the upper left one, but the glyphs stay
    // upright because stamps can't be rotated.
    Stamps::Stamp(p, indexText, x + cw - indexX, y + ch - (style.Jumbo ? 38 : 30));
    Stamps::Stamp(p, smallSuit, x + cw - indexX, y + ch - suitY);

    // This case has to come before the general court case, which would match jumbo courts as well.
    if (style.Jumbo && rank >= 11 && rank <= 13) {
        // Large indices leave no room for a panel: the letter sits in a ring ornament.
        p.FillCircle(x + cw * 0.5f, y + ch * 0.5f, 46, WithAlpha(style.CourtFrame, 0x30));
        p.StrokeCircle(x + cw * 0.5f, y + ch * 0.5f, 46, 3, style.CourtFrame);
        Stamps::Stamp(p, stamps.Get(index, 40, ink, true), x + cw * 0.5f, y + ch * 0.5f - 14);
        Stamps::Stamp(p, stamps.Get(SuitGlyph(suit), 24, ink, false), x + cw * 0.5f, y + ch * 0.5f + 24);
    } else if (rank >= 11 && rank <= 13) {
        // Court cards: a framed panel with the letter, the suit and corner ornaments.
        const float fx = x + 42, fy = y + 44, fw = cw - 84, fh = ch - 88;
        // On a 180 x 265 face the panel is 96 x 177 and starts at (42, 44), clear of the
        // normal-sized index column centred at 26.
        p.FillRoundedRect(fx, fy, fw, fh, 10, WithAlpha(style.CourtFrame, 0x40));
        p.StrokeRoundedRect(fx, fy, fw, fh, 10, 3, style.CourtFrame);
        p.StrokeRoundedRect(fx + 7, fy + 7, fw - 14, fh - 14, 6, 1.5f, WithAlpha(ink, 0xa0));
        for (const Vec2& corner : {Vec2{fx + 12, fy + 12}, Vec2{fx + fw - 12, fy + 12}, Vec2{fx + 12, fy + fh - 12},
                                   Vec2{fx + fw - 12, fy + fh - 12}})
            p.FillCircle(corner.x, corner.y, 4, style.CourtFrame);
        Stamps::Stamp(p, stamps.Get(index, 64, ink, true), x + cw * 0.5f, y + ch * 0.42f);
        Stamps::Stamp(p, stamps.Get(SuitGlyph(suit), 46, ink, false), x + cw * 0.5f, y + ch * 0.64f);
    } else if (rank == 14 || style.Jumbo) {
        // Jumbo number cards share this branch with the aces of both styles: one large suit sign
        // instead of pips. The rings are for aces alone.
        if (rank == 14) {
            const float ring = style.Jumbo ? 44.0f : 56.0f;
            p.StrokeCircle(x + cw * 0.5f, y + ch * 0.5f, ring, 3, style.CourtFrame);
            p.StrokeCircle(x + cw * 0.5f, y + ch * 0.5f, ring - 8, 1.5f, WithAlpha(style.CourtFrame, 0x90));
        }
        Stamps::Stamp(p, stamps.Get(SuitGlyph(suit), style.Jumbo ? 76 : 84, ink, false), x + cw * 0.5f, y + ch * 0.5f);
    } else {
        const Texture& pip = stamps.Get(SuitGlyph(suit), 34, ink, false);
        // What remains here is ranks 2 to 10 in the normal size, the range Pips is laid out for.
        for (const Vec2& at : Pips(rank)) Stamps::Stamp(p, pip, x + at.x, y + at.y);
    }
}

}  // namespace

std::optional<std::string> PackArt::DeckPack(const DeckStyle& style) {
    const int cw = kCardWidth, ch = kCardHeight;
    auto atlas = Texture::Create(cw * kCols, ch * kRows, "cards");
    Painter p(*atlas);
    Stamps stamps;
    JsonNode sprites = JsonNode::MakeArray();
    const char* suitCodes[] = {"suit_H", "suit_D", "suit_C", "suit_S"};
    const char* rankCodes[] = {"rank_2", "rank_3",  "rank_4", "rank_5", "rank_6", "rank_7", "rank_8",
                               "rank_9", "rank_10", "rank_J", "rank_Q", "rank_K", "rank_A"};
    // Suits make the rows and ranks the columns. s = 3, k = 12 draws suit 4, rank 14 at column 12
    // of row 3 and names it "rank_A suit_S", so both code arrays have to keep this order.
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 13; ++k) {
            const float x = static_cast<float>(k * cw), y = static_cast<float>(s * ch);
            DrawFace(p, stamps, style, s + 1, k + 2, x, y);
            sprites.Add(SpriteEntry(std::string(rankCodes[k]) + " " + suitCodes[s], "cards.png", x, y, cw, ch));
        }
    // The back.
    const float bx = 0, by = 4.0f * ch;
    // The back takes the first cell of the fifth row; nothing is drawn in the other twelve.
    p.FillRoundedRect(bx + 2, by + 2, cw - 4, ch - 4, 14, style.BackBase);
    p.FillRoundedRect(bx + 12, by + 12, cw - 24, ch - 24, 8, style.BackField);
    DrawPattern(p, style.Pattern, bx + 14, by + 14, cw - 28, ch - 28, style.BackOrnament);
    // The border comes after the pattern so that it covers the pattern's outer edge.
    p.StrokeRoundedRect(bx + 12, by + 12, cw - 24, ch - 24, 8, 2, style.BackOrnament);
    sprites.Add(SpriteEntry("rank_I suit_I", "cards.png", bx, by, cw, ch));

    // Shadows: soft rounded rectangles, the large one for the main hand.
    const int sw = cw + 24, sh = ch + 24;
    // Each shadow has a margin of 12 pixels on every side, equal to the widest spread, so the
    // largest rectangle just fills its half of the sheet.
    auto shadows = Texture::Create(sw * 2, sh, "shadows");
    Painter sp(*shadows);
    for (int i = 0; i < 2; ++i) {
        const float ox = static_cast<float>(i * sw);
        const float spread = i == 0 ? 12.0f : 6.0f;
        for (int ring = 0; ring < 6; ++ring) {
            // The six layers shrink towards the card: insets 12, 10, 8, 6, 4, 2 for the normal
            // shadow and 6 down to 1 for the small one. They overlap, so the shadow is densest
            // under the card and fades outwards. Adding the inset to the corner radius keeps the
            // corners concentric.
            const float inset = spread * (1.0f - ring / 6.0f);
            sp.FillRoundedRect(ox + 12 - inset, 12 - inset, cw + 2 * inset, ch + 2 * inset, 14 + inset,
                               WithAlpha(0x000000ff, static_cast<std::uint8_t>(i == 0 ? 14 : 18)));
        }
    }
    sprites.Add(SpriteEntry("shadow normal", "shadows.png", 0, 0, static_cast<float>(sw), static_cast<float>(sh)));
    sprites.Add(SpriteEntry("shadow small", "shadows.png", static_cast<float>(sw), 0, static_cast<float>(sw),
                            static_cast<float>(sh)));

    JsonNode m = JsonNode::MakeObject();
    m.Set("format", 1);
    m.Set("kind", "deck");
    m.Set("codename", style.Codename);
    m.Set("card_size", NumberArray({static_cast<double>(cw), static_cast<double>(ch)}));
    JsonNode shadowNames = JsonNode::MakeObject();
    // These values repeat the sprite names given to the shadow entries above and have to change
    // along with them.
    shadowNames.Set("normal", "shadow normal");
    shadowNames.Set("small", "shadow small");
    m.Set("shadows", shadowNames);
    JsonNode bend = JsonNode::MakeObject();
    bend.Set("pivot", NumberArray({-0.4, 0.78, 0}));
    bend.Set("rotation", NumberArray({0, 0, -45}));
    m.Set("bend", bend);
    m.Set("sprites", sprites);

    PackWriter writer;
    writer.Add("skin.json", m.ToString());
    // The file name has to equal the image string in the sprite entries, or the manifest would
    // point at an entry the archive doesn't hold.
    writer.Add("cards.png", PackWriter::EncodePng(*atlas));
    writer.Add("shadows.png", PackWriter::EncodePng(*shadows));
    return writer.Finish();
}

std::optional<std::string> PackArt::TablePack(const TableStyle& style) {
    // Drawn at half the canvas reference size and stretched by the layer size.
    const int w = 375, h = 667;
    auto felt = Texture::Create(w, h, "felt");
    const float cx = w * 0.5f, cy = h * 0.5f;
    // The distance from centre to corner, about 383 pixels, so d below runs from 0 to about 1
    // whatever the shape of the table.
    const float far = std::sqrt(cx * cx + cy * cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / far;
            // Squaring keeps the centre colour broad and darkens or lightens mostly near the rim:
            // halfway out the mix is 0.325, and it reaches the full rim colour at about 0.88. The
            // final OR makes the felt opaque whatever alpha the style's colours carry.
            felt->SetPixel32(x, y, Mix(style.Centre, style.Rim, std::clamp(d * d * 1.3f, 0.0f, 1.0f)) | 0xff);
        }
    Painter fp(*felt);
    // The pattern uses the rim colour at low alpha, and it has to follow the gradient loop, which
    // overwrites every pixel.
    DrawPattern(fp, style.Pattern, 0, 0, static_cast<float>(w), static_cast<float>(h), WithAlpha(style.Rim, 0x30));
    felt->MarkChanged();

    auto ornament = Texture::Create(w, h, "ornament");
    Painter op(*ornament);
    // The ornament has its own transparent-edged sheet rather than being painted on the felt,
    // which lets its layer carry a separate alpha.
    op.StrokeRoundedRect(14, 14, w - 28.0f, h - 28.0f, 28, 3, style.Ornament);
    op.StrokeRoundedRect(22, 22, w - 44.0f, h - 44.0f, 22, 1.2f, WithAlpha(style.Ornament, 0xa0));
    for (const Vec2& corner : {Vec2{30, 30}, Vec2{w - 30.0f, 30}, Vec2{30, h - 30.0f}, Vec2{w - 30.0f, h - 30.0f}}) {
        op.FillCircle(corner.x, corner.y, 6, style.Ornament);
        op.StrokeCircle(corner.x, corner.y, 11, 1.5f, style.Ornament);
    }
    op.StrokeCircle(cx, cy, 92, 2, WithAlpha(style.Ornament, 0x70));
    op.StrokeCircle(cx, cy, 84, 1, WithAlpha(style.Ornament, 0x50));

    JsonNode sprites = JsonNode::MakeArray();
    sprites.Add(SpriteEntry("table felt", "felt.png", 0, 0, static_cast<float>(w), static_cast<float>(h)));
    sprites.Add(SpriteEntry("table ornament", "ornament.png", 0, 0, static_cast<float>(w), static_cast<float>(h)));
    JsonNode layers = JsonNode::MakeArray();
    auto layer = [&](const char* name, const char* sprite, double alpha) {
        JsonNode l = JsonNode::MakeObject();
        l.Set("name", name);
        l.Set("sprite", sprite);
        l.Set("position", NumberArray({0, 0}));
        // Twice the 375 x 667 drawn above, so the proportions are kept. Changing the drawn size
        // calls for the same ratio here.
        l.Set("size", NumberArray({750, 1334}));
        l.Set("alpha", alpha);
        layers.Add(l);
    };
    // The calls fix the order in the array, with the felt first and the ornament after it. The
    // second argument has to match a sprite name recorded above.
    layer("felt", "table felt", 1.0);
    layer("ornament", "table ornament", 0.85);

    JsonNode m = JsonNode::MakeObject();
    m.Set("format", 1);
    m.Set("kind", "table");
    m.Set("codename", style.Codename);
    m.Set("sprites", sprites);
    m.Set("layers", layers);

    PackWriter writer;
    writer.Add("skin.json", m.ToString());
    writer.Add("felt.png", PackWriter::EncodePng(*felt));
    writer.Add("ornament.png", PackWriter::EncodePng(*ornament));
    return writer.Finish();
}

}  // namespace engine
