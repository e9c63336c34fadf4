// The league atlas (a metal ring and a shield badge per league, richer as the league rises), the
// avatar frames of the shipped catalogue, and the band behind the table overlays.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

// Side of a square frame cell in pixels. The frame drawings work outwards from its centre at 80,
// so a ring of outer radius 68 leaves 12 pixels on each side for crests, leaves and rays.
constexpr int kFrame = 160;
constexpr float kHole = 57, kRing = 68;
// Side of a square badge cell. DrawLeagueMark writes its points as plain numbers for a 64-pixel
// square, so changing this alone would not scale the badge.
constexpr int kMark = 64;

// Colours are packed as 0xRRGGBBAA. DrawMetalRing puts light at the top of the ring and dark at
// the bottom, and swaps them on the inner lip.
struct Metal {
    uint32_t light, dark, outline;
};

// Iron, bronze, silver, gold, platinum, diamond, ruby.
const Metal kLeagueMetal[GeneratedArt::kLeagueCount] = {
    {0xc3cad2ff, 0x59626cff, 0x2c3238ff}, {0xf3ae74ff, 0x8a4a1eff, 0x4a240cff}, {0xf6f9fcff, 0x8e9aa7ff, 0x4b5460ff},
    {0xffe38aff, 0xb07a12ff, 0x6a4506ff}, {0xb2f5ecff, 0x2c8f86ff, 0x15504aff}, {0xbadfffff, 0x2f6fd0ff, 0x173b78ff},
    {0xff9a9aff, 0xa3172fff, 0x5a0a18ff}};

// Corners alternate between radius r and r * inner, so five points give ten corners 36 degrees
// apart. The first angle is -PI/2 and y grows downwards, which makes the first point face up.
std::vector<Vec2> Star(float cx, float cy, float r, float inner, int points = 5) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = -Mathf::PI / 2 + i * Mathf::PI / points;
        float rr = i % 2 ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return pts;
}

// Takes the points by value, so the caller can draw the shifted copy as a shadow and then the
// untouched shape on top.
std::vector<Vec2> Offset(std::vector<Vec2> pts, float dx, float dy) {
    for (Vec2& p : pts) p = {p.x + dx, p.y + dy};
    return pts;
}

// A ring of metal with a dark rim on both sides and a light line just inside the outer rim.
void DrawMetalRing(Texture& t, float c, float inner, float outer, const Metal& m) {
    // The outline goes first and 1.5 pixels wider on both sides; the metal painted over it leaves
    // just those rims showing. For radii 57 and 68 the outline spans 55.5 to 69.5. The inner lip
    // has its gradient reversed, so it looks like an edge turned the other way.
    GeneratedArtParts::FillRing(t, c, c, outer + 1.5f, inner - 1.5f, m.outline, m.outline);
    GeneratedArtParts::FillRing(t, c, c, outer, inner, m.light, m.dark);
    GeneratedArtParts::FillRing(t, c, c, inner + 2.5f, inner, m.dark, m.light);
    Painter(t).StrokeCircle(c, c, outer - 2.5f, 1.2f, (m.light & 0xffffff00u) | 0xb0u);
}

void DrawLeagueFrame(Texture& t, int league) {
    const Metal& m = kLeagueMetal[league];
    const float c = kFrame * 0.5f, mid = (kHole + kRing) * 0.5f;
    Painter p(t);
    DrawMetalRing(t, c, kHole, kRing, m);
    // Studs round the ring: two more per league.
    const int studs = league * 2;
    for (int i = 0; i < studs; ++i) {
        // Angles start at the bottom and are moved on by half a step. As the count is even, no
        // stud lands exactly at the top or the bottom: two studs sit at the left and right. League
        // 0 has none, and the loop then never reaches the division by studs.
        float a = Mathf::PI / 2 + (i + 0.5f) * 2 * Mathf::PI / static_cast<float>(studs);
        float x = c + std::cos(a) * mid, y = c + std::sin(a) * mid;
        p.FillCircle(x, y, 4.2f, m.outline);
        GeneratedArtParts::FillLitDisc(t, x, y, 3.2f, 0xffffffff, m.light, x - 1.5f, y - 1.5f);
    }
    // A crest on top from the fourth league, a crown on the last.
    const float top = c - kRing + 1;
    if (league == GeneratedArt::kLeagueCount - 1) {
        std::vector<Vec2> crown = {{c - 20, top + 4}, {c - 22, top - 10}, {c - 11, top - 2}, {c, top - 13},
                                   {c + 11, top - 2}, {c + 22, top - 10}, {c + 20, top + 4}};
        std::vector<Vec2> rim = crown;
        // The rim is the crown scaled about (c, top - 4) and moved down one pixel. With top = 13
        // the crown's base at y = 17 gives a rim base at 19.2, so a dark edge shows below it.
        for (Vec2& v : rim) v = {c + (v.x - c) * 1.12f, top - 4 + (v.y - top + 4) * 1.15f + 1};
        p.FillPolygon(rim, m.outline);
        p.FillPolygon(crown, 0xffd45cff);
        p.FillCircle(c, top - 4, 3, m.dark);
    } else if (league >= 3) {
        // The star grows by one pixel per league: radius 10, 11 and 12 for leagues 3, 4 and 5.
        const float r = 10.0f + static_cast<float>(league - 3);
        p.FillPolygon(Star(c, top, r + 2.2f, 0.5f), m.outline);
        p.FillPolygon(Star(c, top, r, 0.48f), m.light);
    }
}

void DrawLeagueMark(Texture& t, int league) {
    const Metal& m = kLeagueMetal[league];
    Painter p(t);
    // Builds the shield outline shrunk by inset. Only the right half is computed; the left is its
    // mirror about x = 32. The point rises by 1.3 times the inset, so an inset of 5 puts it at y =
    // 51.5 instead of 58.
    auto shield = [](float inset) {
        std::vector<Vec2> pts = {{8 + inset, 6 + inset}, {56 - inset, 6 + inset}, {56 - inset, 28}};
        // The lower edge curves to the point.
        for (int i = 1; i < 8; ++i) {
            float k = i / 8.0f;
            // x moves evenly towards the centre while y follows a sine, so the edge leaves the
            // side steeply and flattens near the point.
            pts.push_back({56 - inset - (24 - inset) * k, 28 + (30 - inset * 1.3f) * std::sin(k * Mathf::PI / 2)});
        }
        pts.push_back({32, 58 - inset * 1.3f});
        std::vector<Vec2> left;
        // Walks back from just before the point to the side corner, leaving out the point and the
        // two top corners, which are already in the list. The mirrored points are gathered
        // separately because inserting into pts would invalidate the iterators being walked.
        for (auto it = pts.rbegin() + 1; it != pts.rend() - 2; ++it) left.push_back({64 - it->x, it->y});
        pts.insert(pts.end(), left.begin(), left.end());
        pts.push_back({8 + inset, 28});
        return pts;
    };
    // Largest first: each smaller shield covers the middle of the one before and leaves a
    // 2.5-pixel border of it.
    p.FillPolygon(shield(0), m.outline);
    p.FillPolygon(shield(2.5f), m.dark);
    p.FillPolygon(shield(5), m.light);
    // The upper half catches the light.
    std::vector<Vec2> shine = {{13, 11}, {51, 11}, {51, 26}, {13, 26}};
    p.FillPolygon(shine, 0xffffff30);
    const uint32_t ink = 0xffffffff, shade = (m.outline & 0xffffff00u) | 0xc0u;
    if (league < 3) {
        for (int i = 0; i <= league; ++i) {
            // Moves the stack up as it grows to keep it on the shield: league 0 has one chevron at
            // y = 20, league 1 has them at 16 and 26, league 2 at 12, 22 and 32.
            float y = 20 + i * 10.0f - league * 4.0f;
            std::vector<Vec2> chevron = {{20, y}, {32, y + 8}, {44, y}, {44, y + 5}, {32, y + 13}, {20, y + 5}};
            p.FillPolygon(Offset(chevron, 0, 1.5f), shade);
            p.FillPolygon(chevron, ink);
        }
    } else if (league < GeneratedArt::kLeagueCount - 1) {
        const int stars = league - 2;
        const float r = stars == 1 ? 13.0f : (stars == 2 ? 9.0f : 7.0f);
        for (int i = 0; i < stars; ++i) {
            // Centres the row on x = 32. Two stars of radius 9 stand at about 24.1 and 39.9; three
            // of radius 7 at 19.75, 32 and 44.25, with the middle one raised by 5 pixels.
            float x = 32 + (i - (stars - 1) * 0.5f) * (r * 1.75f), y = stars == 3 && i == 1 ? 25.0f : 30.0f;
            p.FillPolygon(Star(x, y + 1.5f, r, 0.45f), shade);
            p.FillPolygon(Star(x, y, r, 0.45f), ink);
        }
    } else {
        std::vector<Vec2> crown = {{19, 38}, {17, 20}, {25, 28}, {32, 16}, {39, 28}, {47, 20}, {45, 38}};
        p.FillPolygon(Offset(crown, 0, 1.5f), shade);
        p.FillPolygon(crown, 0xffd45cff);
        p.FillCircle(32, 31, 3, m.dark);
    }
}

// Draws a leaf from its base (x, y) along angle, in radians. A sine gives each edge zero width at
// both ends; one side bulges by width and the other by 0.35 of it, so the leaf looks curved.
void DrawLeaf(Painter& p, float x, float y, float angle, float len, float width, uint32_t rgba) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        float k = i / 12.0f, w = std::sin(k * Mathf::PI) * width;
        pts.push_back({x + dx * len * k - dy * w, y + dy * len * k + dx * w});
    }
    // Returns along the other edge without i = 12 and i = 0, as the tip and the base are already
    // in the outline.
    for (int i = 11; i > 0; --i) {
        float k = i / 12.0f, w = std::sin(k * Mathf::PI) * width * 0.35f;
        pts.push_back({x + dx * len * k + dy * w, y + dy * len * k - dx * w});
    }
    p.FillPolygon(pts, rgba);
}

void DrawGoldFrame(Texture& t) {
    const float c = kFrame * 0.5f;
    Painter p(t);
    // Laurel sprays up both sides, under the ring's outer half.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 7; ++i) {
            // Each spray starts 0.35 radians from the bottom and climbs in steps of 0.36, ending
            // at 2.51, which leaves a gap at the top.
            float a = Mathf::PI / 2 + side * (0.35f + i * 0.36f);
            float x = c + std::cos(a) * (kRing + 1), y = c + std::sin(a) * (kRing + 1);
            // The tangent pointing up the spray; taking off 0.55 on the matching side tilts the
            // leaf outwards. A 15-pixel leaf then ends about 78 from the centre, inside the cell's
            // half width of 80.
            float along = a + side * Mathf::PI / 2;
            DrawLeaf(p, x, y, along - side * 0.55f, 15, 5.5f, 0x7a5208ff);
            DrawLeaf(p, x, y, along - side * 0.55f, 13.5f, 4.3f, 0xf2c94cff);
        }
    DrawMetalRing(t, c, kHole, kRing - 2, {0xfff0a8ff, 0xc08a18ff, 0x6a4506ff});
    // A ruby set at the bottom.
    p.FillCircle(c, c + kRing - 6, 9.5f, 0x6a4506ff);
    GeneratedArtParts::FillLitDisc(t, c, c + kRing - 6, 7.5f, 0xff8a9aff, 0x9a0f26ff, c - 3, c + kRing - 9);
}

void DrawLimitedFrame(Texture& t) {
    const float c = kFrame * 0.5f;
    Painter p(t);
    // Eight rays behind the ring.
    for (int i = 0; i < 8; ++i) {
        float a = i * Mathf::PI / 4 - Mathf::PI / 2;
        // Centred 72 from the middle, the rays reach inwards to 63. The ring must be drawn after
        // them, as its outline at 66.5 covers those inner tips.
        float x = c + std::cos(a) * (kRing + 4), y = c + std::sin(a) * (kRing + 4);
        p.FillPolygon(Star(x, y, 9, 0.3f, 4), 0x1f0c3cff);
        p.FillPolygon(Star(x, y, 7.5f, 0.28f, 4), 0x7ff0ffff);
    }
    DrawMetalRing(t, c, kHole, kRing - 3, {0xc59bffff, 0x4a1a8eff, 0x1f0c3cff});
    Painter(t).StrokeCircle(c, c, (kHole + kRing - 3) * 0.5f, 1.6f, 0x7ff0ffb0);
    // A ribbon across the bottom.
    const float y = c + kRing - 8;
    p.FillPolygon({{c - 34, y - 7}, {c + 34, y - 7}, {c + 30, y + 8}, {c - 30, y + 8}}, 0x1f0c3cff);
    p.FillPolygon({{c - 31, y - 5}, {c + 31, y - 5}, {c + 27.5f, y + 6}, {c - 27.5f, y + 6}}, 0x8c4fe0ff);
    p.FillPolygon(Star(c, y + 0.5f, 5.5f, 0.45f), 0x7ff0ffff);
}

std::shared_ptr<Texture> FrameTexture(const char* name) {
    return Texture::Create(kFrame, kFrame, name);
}

}  // namespace

std::shared_ptr<SpriteAtlas> GeneratedArt::LeagueAtlas() {
    return GeneratedArtParts::CachedAtlas("league atlas", [] {
        // One row of frames above one row of marks.
        auto tex = Texture::Create(kFrame * kLeagueCount, kFrame + kMark, "league");
        auto atlas = std::make_shared<SpriteAtlas>("League");
        for (int n = 0; n < kLeagueCount; ++n) {
            auto frame = FrameTexture("league frame");
            DrawLeagueFrame(*frame, n);
            GeneratedArtParts::DrawOver(*tex, *frame, n * kFrame, 0);
            // Rect counts y from the bottom of the texture while DrawOver counts from the top. The
            // frames drawn at row 0 therefore have y = kMark, and the marks drawn at row kFrame
            // have y = 0.
            atlas->Add(Sprite::Create(tex, Rect(static_cast<float>(n * kFrame), kMark, kFrame, kFrame),
                                      "league frame " + std::to_string(n)));
        }
        for (int n = 0; n < kLeagueCount; ++n) {
            auto mark = Texture::Create(kMark, kMark, "league mark");
            DrawLeagueMark(*mark, n);
            GeneratedArtParts::DrawOver(*tex, *mark, n * kMark, kFrame);
            atlas->Add(Sprite::Create(tex, Rect(static_cast<float>(n * kMark), 0, kMark, kMark),
                                      "league mark " + std::to_string(n)));
        }
        return atlas;
    });
}

std::shared_ptr<SpriteAtlas> GeneratedArt::AvatarFrameAtlas() {
    return GeneratedArtParts::CachedAtlas("avatar frame atlas", [] {
        auto tex = Texture::Create(kFrame * 2, kFrame, "avatar frames");
        auto atlas = std::make_shared<SpriteAtlas>("AvatarFrames");
        auto gold = FrameTexture("frame_gold");
        DrawGoldFrame(*gold);
        GeneratedArtParts::DrawOver(*tex, *gold, 0, 0);
        atlas->Add(Sprite::Create(tex, Rect(0, 0, kFrame, kFrame), "frame_gold"));
        auto limited = FrameTexture("frame_limited");
        DrawLimitedFrame(*limited);
        GeneratedArtParts::DrawOver(*tex, *limited, kFrame, 0);
        atlas->Add(Sprite::Create(tex, Rect(kFrame, 0, kFrame, kFrame), "frame_limited"));
        return atlas;
    });
}

std::shared_ptr<Sprite> GeneratedArt::OverlayBand() {
    return GeneratedArtParts::CachedSprite("overlay band", [] {
        const int w = 8, h = 48, edge = 6;
        auto t = Texture::Create(w, h, "overlay band");
        for (int y = 0; y < h; ++y) {
            // Dark cloth, a little lighter towards the middle; gold lines two pixels in from each edge.
            float k = 1 - std::fabs((y + 0.5f) / h - 0.5f) * 2;
            uint32_t g = static_cast<uint32_t>(22 + 14 * k), r = static_cast<uint32_t>(10 + 8 * k);
            uint32_t colour = (r << 24) | (g << 16) | ((r + 4) << 8) | 0xe0u;
            if (y == 2 || y == 3 || y == h - 3 || y == h - 4) colour = 0xd9a441ffu;
            // Comes after the gold test and overrides the two outermost rows at each end, leaving
            // gold on rows 2, 3, 44 and 45.
            if (y < 2 || y >= h - 2) colour = 0x0a140eb0u;
            for (int x = 0; x < w; ++x) t->SetPixel32(x, y, colour);
        }
        auto s = Sprite::Create(t);
        // Six rows hold the rim and the gold line, so these keep their thickness when the band is
        // made taller. The columns are all alike, so no side borders are needed.
        s->borderTop = s->borderBottom = edge;
        return s;
    });
}

}  // namespace engine
