// The table chat's pictures: the smiles and gifts of the shipped catalogue, the chat tags' icons,
// the chat buttons' icons and the speech balloon.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

// Draws the chat pictures in code and hands them out as cached sprites and atlases. Small helpers
// build arcs, hearts and bursts on a Painter; picture functions layer them on a square texture,
// and the public methods pack those textures into an atlas or wrap one as a sprite. Each public
// method gives GeneratedArtParts a key and a drawing lambda, so whatever changes the pixels has to
// be part of the key. Later shapes cover earlier ones, which makes the order of calls part of each
// picture. Drawing counts y downwards while the sprite rectangles count it from the bottom.
constexpr int kPicture = 128;
constexpr int kTagIcon = 64;
// Colours are 0xRRGGBBAA, so the low byte is the opacity: ff is solid, 40 about a quarter.
constexpr uint32_t kInk = 0x4a2a0cff;

// A thick arc from angle a0 to a1 (radians, y down as the painter draws) as one polygon.
void StrokeArc(Painter& p, float cx, float cy, float r, float a0, float a1, float width, uint32_t rgba) {
    // With y down, angles grow clockwise on screen: 0 points right, PI / 2 down. So 0.15 PI to
    // 0.85 PI passes through the bottom and reads as a smile, while 1.2 PI to 1.8 PI passes
    // through the top and reads as a frown. Angles aren't wrapped; an end past 2 PI simply carries
    // on round.
    std::vector<Vec2> pts;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        pts.push_back({cx + std::cos(a) * (r + width / 2), cy + std::sin(a) * (r + width / 2)});
    }
    // The inner edge is walked backwards so that 25 outer and 25 inner points close into one band;
    // walked forwards, the outline would cross itself. Keep width below 2 r, or the inner radius
    // turns negative.
    for (int i = steps; i >= 0; --i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        pts.push_back({cx + std::cos(a) * (r - width / 2), cy + std::sin(a) * (r - width / 2)});
    }
    p.FillPolygon(pts, rgba);
    // Discs of half the width round off both ends, so the visible arc reaches width / 2 beyond a0
    // and a1.
    p.FillCircle(cx + std::cos(a0) * r, cy + std::sin(a0) * r, width / 2, rgba);
    p.FillCircle(cx + std::cos(a1) * r, cy + std::sin(a1) * r, width / 2, rgba);
}

// Each lobe reaches 0.05 s past the centre line, so the two overlap without a gap, and the
// triangle closes the shape down to a tip at 1.1 s. The whole is 2.1 s wide: the love eyes with s
// = 9 are 18.9 pixels across.
void Heart(Painter& p, float cx, float cy, float s, uint32_t rgba) {
    p.FillCircle(cx - s * 0.5f, cy - s * 0.25f, s * 0.55f, rgba);
    p.FillCircle(cx + s * 0.5f, cy - s * 0.25f, s * 0.55f, rgba);
    p.FillPolygon({{cx - s * 1.02f, cy - s * 0.05f}, {cx + s * 1.02f, cy - s * 0.05f}, {cx, cy + s * 1.1f}}, rgba);
}

// Vertices alternate between r and r * inner, starting straight up, at steps of PI / points. With
// points = 8 that gives 16 vertices 22.5 degrees apart; inner is a fraction of r, and a smaller
// one makes sharper rays.
std::vector<Vec2> Burst(float cx, float cy, float r, float inner, int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -Mathf::PI / 2 + static_cast<float>(i) * Mathf::PI / static_cast<float>(points);
        const float rr = i % 2 ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return pts;
}

// A new mood needs both a case in DrawFace and a row in kChatPictures; without the case it would
// come out as a blank disc.
enum class Mood { Happy, Sad, Laugh, Wink, Cool, Angry, Cry, Love, Surprised, Think };

void DrawFace(Texture& t, Mood mood) {
    const float c = kPicture * 0.5f, r = 56;
    Painter p(t);
    const bool angry = mood == Mood::Angry;
    // Back to front: a shadow 3 pixels lower, a dark disc 1.5 pixels wider that stays visible as
    // the rim, then the lit face. The lowest point is 64 + 3 + 56 = 123, inside the 128 square.
    p.FillCircle(c, c + 3, r, 0x00000040);
    p.FillCircle(c, c, r + 1.5f, 0x9a5a08ff);
    GeneratedArtParts::FillLitDisc(t, c, c, r, angry ? 0xffb08aff : 0xffe98aff, angry ? 0xe0452aff : 0xf0a81cff, c - 18,
                                   c - 22);
    const float eyeY = c - 12, mouthY = c + 14;
    // The glints sit up and to the left of each pupil, on the same side as the light point given
    // to the face disc, and scale with the pupil.
    const auto dotEyes = [&](float size) {
        p.FillCircle(c - 20, eyeY, size, kInk);
        p.FillCircle(c + 20, eyeY, size, kInk);
        p.FillCircle(c - 22, eyeY - 3, size * 0.35f, 0xffffffd0);
        p.FillCircle(c + 18, eyeY - 3, size * 0.35f, 0xffffffd0);
    };
    const float pi = Mathf::PI;
    switch (mood) {
        case Mood::Happy:
            dotEyes(7);
            StrokeArc(p, c, mouthY - 14, 26, pi * 0.15f, pi * 0.85f, 6, kInk);
            break;
        case Mood::Sad:
            dotEyes(7);
            // A frown's centre lies below the mouth: mouthY + 22 with radius 22 puts the top of
            // the arc exactly on mouthY, and its ends hang lower.
            StrokeArc(p, c, mouthY + 22, 22, pi * 1.2f, pi * 1.8f, 6, kInk);
            break;
        case Mood::Laugh:
            // Arches through the top of a small circle stand for closed eyes, so dotEyes is not
            // called here; Wink uses the same arch for one eye.
            StrokeArc(p, c - 20, eyeY + 4, 9, pi * 1.1f, pi * 1.9f, 5, kInk);
            StrokeArc(p, c + 20, eyeY + 4, 9, pi * 1.1f, pi * 1.9f, 5, kInk);
            p.FillPolygon({{c - 30, mouthY - 4},
                           {c + 30, mouthY - 4},
                           {c + 24, mouthY + 14},
                           {c, mouthY + 26},
                           {c - 24, mouthY + 14}},
                          kInk);
            p.FillCircle(c, mouthY + 14, 10, 0xe84a5aff);
            break;
        case Mood::Wink:
            p.FillCircle(c - 20, eyeY, 7, kInk);
            StrokeArc(p, c + 20, eyeY + 4, 9, pi * 1.1f, pi * 1.9f, 5, kInk);
            StrokeArc(p, c + 4, mouthY - 12, 24, pi * 0.15f, pi * 0.8f, 6, kInk);
            break;
        case Mood::Cool:
            p.FillRoundedRect(c - 40, eyeY - 12, 36, 22, 9, 0x1d1d24ff);
            p.FillRoundedRect(c + 4, eyeY - 12, 36, 22, 9, 0x1d1d24ff);
            p.FillRoundedRect(c - 8, eyeY - 8, 16, 5, 2, 0x1d1d24ff);
            p.FillRoundedRect(c - 34, eyeY - 9, 12, 5, 2, 0xffffff60);
            StrokeArc(p, c + 6, mouthY - 10, 20, pi * 0.2f, pi * 0.7f, 6, kInk);
            break;
        case Mood::Angry:
            dotEyes(6);
            // The brows drop from eyeY - 20 at the outer ends to eyeY - 10 near the nose; the
            // second mirrors the first about c, so change both together.
            p.FillPolygon({{c - 34, eyeY - 20}, {c - 10, eyeY - 10}, {c - 12, eyeY - 5}, {c - 34, eyeY - 14}}, kInk);
            p.FillPolygon({{c + 34, eyeY - 20}, {c + 10, eyeY - 10}, {c + 12, eyeY - 5}, {c + 34, eyeY - 14}}, kInk);
            StrokeArc(p, c, mouthY + 24, 20, pi * 1.2f, pi * 1.8f, 6, kInk);
            break;
        case Mood::Cry:
            dotEyes(7);
            StrokeArc(p, c, mouthY + 22, 20, pi * 1.2f, pi * 1.8f, 6, kInk);
            // The tear is a disc with a triangle on top. The base, 6.5 to either side and 2 above
            // the disc's centre, fits inside the disc, which is about 6.7 wide to either side
            // there, so no corners stick out.
            p.FillCircle(c - 22, eyeY + 26, 7, 0x4aa8ffff);
            p.FillPolygon({{c - 28.5f, eyeY + 24}, {c - 15.5f, eyeY + 24}, {c - 22, eyeY + 10}}, 0x4aa8ffff);
            break;
        case Mood::Love:
            Heart(p, c - 20, eyeY, 9, 0xe8283cff);
            Heart(p, c + 20, eyeY, 9, 0xe8283cff);
            StrokeArc(p, c, mouthY - 14, 26, pi * 0.15f, pi * 0.85f, 6, kInk);
            break;
        case Mood::Surprised:
            p.FillCircle(c - 20, eyeY, 10, 0xffffffff);
            p.FillCircle(c + 20, eyeY, 10, 0xffffffff);
            p.FillCircle(c - 20, eyeY, 6, kInk);
            p.FillCircle(c + 20, eyeY, 6, kInk);
            p.FillCircle(c, mouthY + 6, 11, kInk);
            p.FillCircle(c, mouthY + 8, 6, 0xb0303cff);
            break;
        case Mood::Think:
            dotEyes(6);
            p.FillRoundedRect(c + 8, eyeY - 24, 24, 5, 2.5f, kInk);
            p.FillRoundedRect(c - 14, mouthY + 4, 30, 6, 3, kInk);
            p.FillCircle(c + 32, mouthY + 24, 12, 0xf5b83aff);
            p.FillRoundedRect(c + 24, mouthY + 6, 8, 22, 4, 0xf5b83aff);
            break;
    }
}

void DrawRose(Texture& t) {
    Painter p(t);
    const float c = kPicture * 0.5f;
    // The stem starts at c, but the bloom drawn later reaches down to c + 16 and hides its top, so
    // the two join without a seam.
    p.FillRoundedRect(c - 4, c, 8, 56, 4, 0x2f7d32ff);
    p.FillPolygon({{c, c + 30}, {c + 30, c + 14}, {c + 22, c + 34}}, 0x43a047ff);
    p.FillPolygon({{c, c + 40}, {c - 28, c + 26}, {c - 20, c + 46}}, 0x43a047ff);
    GeneratedArtParts::FillLitDisc(t, c, c - 18, 34, 0xff6f7aff, 0xa3102aff, c - 10, c - 30);
    StrokeArc(p, c, c - 18, 20, 0, Mathf::PI * 1.5f, 4, 0x7a0a1eff);
    StrokeArc(p, c, c - 18, 9, Mathf::PI, Mathf::PI * 2.6f, 3, 0x7a0a1eff);
}

void DrawCake(Texture& t) {
    Painter p(t);
    const float c = kPicture * 0.5f;
    p.FillRoundedRect(14, 74, 100, 40, 10, 0xc9833aff);
    p.FillRoundedRect(24, 46, 80, 34, 10, 0xf7a8c8ff);
    // The cream dots lie across the overlap of the two tiers (74 to 80) and hide the joint, so
    // they must follow both.
    for (int i = 0; i < 5; ++i) p.FillCircle(30 + i * 17.0f, 78, 7, 0xfff4f8ff);
    p.FillRoundedRect(c - 4, 22, 8, 26, 3, 0x6ec6ffff);
    p.FillCircle(c, 16, 6, 0xffc83aff);
    p.FillCircle(c, 14, 3, 0xfff2b0ff);
    p.FillRoundedRect(14, 108, 100, 8, 4, 0x8a5420ff);
}

void DrawCrown(Texture& t) {
    Painter p(t);
    const std::vector<Vec2> crown = {{18, 98}, {12, 36}, {40, 66}, {64, 24}, {88, 66}, {116, 36}, {110, 98}};
    p.FillPolygon(crown, 0x7a5208ff);
    std::vector<Vec2> inner = crown;
    // The same outline shrunk to 90% about (64, 64) and lowered by 2 leaves the dark crown showing
    // as an edge: the middle tip (64, 24) moves to (64, 30). The band drawn next covers the lower
    // edge.
    for (Vec2& v : inner) v = {64 + (v.x - 64) * 0.9f, 64 + (v.y - 64) * 0.9f + 2};
    p.FillPolygon(inner, 0xffd45cff);
    p.FillRoundedRect(16, 92, 96, 16, 6, 0xe0a820ff);
    p.FillCircle(40, 100, 5, 0xe8283cff);
    p.FillCircle(64, 100, 6, 0x2f7de0ff);
    p.FillCircle(88, 100, 5, 0x2fb060ff);
    p.FillCircle(64, 24, 7, 0xffffffff);
}

void DrawFireworks(Texture& t) {
    Painter p(t);
    // Each burst is a large coloured star with a smaller pale one on the same centre and with the
    // same number of rays, so their rays line up.
    p.FillPolygon(Burst(44, 48, 34, 0.35f, 8), 0xff5a6aff);
    p.FillPolygon(Burst(44, 48, 16, 0.45f, 8), 0xfff0a0ff);
    p.FillPolygon(Burst(90, 40, 26, 0.35f, 7), 0x58c8ffff);
    p.FillPolygon(Burst(90, 40, 11, 0.45f, 7), 0xffffffff);
    p.FillPolygon(Burst(72, 92, 30, 0.35f, 9), 0xffc83aff);
    p.FillPolygon(Burst(72, 92, 13, 0.45f, 9), 0xffffffff);
}

// Ties a sprite name to the function that paints it on a blank kPicture square.
struct Entry {
    const char* name;
    void (*draw)(Texture&);
};

// Turns a mood into a plain function with the signature Entry::draw needs, since a function
// pointer cannot carry the mood as an argument.
template <Mood M>
void Face(Texture& t) {
    DrawFace(t, M);
}

// The names become sprite names and are what lookups depend on; the order only decides the cell.
// ChatAtlas sizes itself from this table, so a new row is enough to add a picture.
const Entry kChatPictures[] = {
    {"smile_happy", Face<Mood::Happy>},
    {"smile_sad", Face<Mood::Sad>},
    {"smile_laugh", Face<Mood::Laugh>},
    {"smile_wink", Face<Mood::Wink>},
    {"smile_cool", Face<Mood::Cool>},
    {"smile_angry", Face<Mood::Angry>},
    {"smile_cry", Face<Mood::Cry>},
    {"smile_love", Face<Mood::Love>},
    {"smile_surprised", Face<Mood::Surprised>},
    {"smile_think", Face<Mood::Think>},
    {"gif_fireworks", DrawFireworks},
    {"gift_rose", DrawRose},
    {"gift_cake", DrawCake},
    {"gift_crown", DrawCrown},
};

// The tail's base at 0.66 s lies inside the body, which ends at 0.72 s, so the two merge into one
// outline.
void DrawSpeech(Painter& p, float s, uint32_t rgba) {
    p.FillRoundedRect(s * 0.1f, s * 0.16f, s * 0.8f, s * 0.56f, s * 0.2f, rgba);
    p.FillPolygon({{s * 0.26f, s * 0.66f}, {s * 0.46f, s * 0.66f}, {s * 0.22f, s * 0.88f}}, rgba);
}

// The kind is the index into the names array of ChatTagIconAtlas, so the cases and that array must
// keep the same order. Any index past 2 gets the speech balloon.
void DrawTagIcon(Texture& t, int kind) {
    Painter p(t);
    const float s = kTagIcon, c = s / 2;
    const uint32_t ink = 0xf4ead2ff;
    switch (kind) {
        case 0:  // faces
            p.StrokeCircle(c, c, 24, 5, ink);
            p.FillCircle(c - 9, c - 6, 4, ink);
            p.FillCircle(c + 9, c - 6, 4, ink);
            StrokeArc(p, c, c - 2, 14, Mathf::PI * 0.2f, Mathf::PI * 0.8f, 4.5f, ink);
            break;
        case 1:  // moods
            Heart(p, c, c - 4, 15, ink);
            break;
        case 2:  // party
            p.FillPolygon(Burst(c, c, 27, 0.42f, 6), ink);
            break;
        default:  // greet
            DrawSpeech(p, s, ink);
            break;
    }
}

}  // namespace

std::shared_ptr<SpriteAtlas> GeneratedArt::ChatAtlas() {
    return GeneratedArtParts::CachedAtlas("chat atlas", [] {
        const int count = static_cast<int>(std::size(kChatPictures));
        // Rounds up to whole rows: 14 pictures give (14 + 7) / 8 = 2 rows, a 1024 x 256 texture. A
        // 17th picture would add a third row.
        const int columns = 8, rows = (count + columns - 1) / columns;
        auto tex = Texture::Create(kPicture * columns, kPicture * rows, "chat");
        auto atlas = std::make_shared<SpriteAtlas>("Chat");
        for (int i = 0; i < count; ++i) {
            // Each picture gets a texture of its own, so the painters can work from (0, 0) and
            // cannot touch a neighbouring cell.
            auto picture = Texture::Create(kPicture, kPicture, kChatPictures[i].name);
            kChatPictures[i].draw(*picture);
            const int x = (i % columns) * kPicture, y = (i / columns) * kPicture;
            GeneratedArtParts::DrawOver(*tex, *picture, x, y);
            // The rectangle's y is measured from the bottom, so the rows flip: picture 0, drawn at
            // y = 0, gets 256 - 0 - 128 = 128, and picture 9, drawn at (128, 128), gets y = 0.
            atlas->Add(Sprite::Create(
                tex,
                Rect(static_cast<float>(x), static_cast<float>(kPicture * rows - y - kPicture), kPicture, kPicture),
                kChatPictures[i].name));
        }
        return atlas;
    });
}

std::shared_ptr<SpriteAtlas> GeneratedArt::ChatTagIconAtlas() {
    return GeneratedArtParts::CachedAtlas("chat tag icons", [] {
        const char* names[] = {"tag_faces", "tag_moods", "tag_party", "tag_greet"};
        const int count = static_cast<int>(std::size(names));
        auto tex = Texture::Create(kTagIcon * count, kTagIcon, "chat tags");
        auto atlas = std::make_shared<SpriteAtlas>("ChatTags");
        for (int i = 0; i < count; ++i) {
            auto icon = Texture::Create(kTagIcon, kTagIcon, names[i]);
            DrawTagIcon(*icon, i);
            GeneratedArtParts::DrawOver(*tex, *icon, i * kTagIcon, 0);
            // With a single row, top and bottom coincide, so y is 0 without a flip.
            atlas->Add(Sprite::Create(tex, Rect(static_cast<float>(i * kTagIcon), 0, kTagIcon, kTagIcon), names[i]));
        }
        return atlas;
    });
}

std::shared_ptr<Sprite> GeneratedArt::ChatIcon(ChatIconKind kind, int size) {
    char key[48];
    // Kind and size are all that changes this picture, so both are in the key; leaving one out
    // would return another icon's sprite.
    std::snprintf(key, sizeof key, "chat icon %d %d", static_cast<int>(kind), size);
    return GeneratedArtParts::CachedSprite(key, [kind, size] {
        auto t = Texture::Create(size, size, "chat icon");
        Painter p(*t);
        const float s = static_cast<float>(size), c = s / 2;
        const uint32_t ink = 0xf8f1dcff;
        switch (kind) {
            case ChatIconKind::Phrases:
                DrawSpeech(p, s, ink);
                // The dots are centred on the body's middle height, 0.16 s + 0.28 s = 0.44 s. At
                // size 64 they stand at x = 21.1, 32 and 42.9.
                for (int i = -1; i <= 1; ++i) p.FillCircle(c + i * s * 0.17f, s * 0.44f, s * 0.06f, 0x2c4a3cff);
                break;
            case ChatIconKind::Smiles:
                p.FillCircle(c, c, s * 0.4f, ink);
                p.FillCircle(c - s * 0.14f, c - s * 0.1f, s * 0.055f, 0x2c4a3cff);
                p.FillCircle(c + s * 0.14f, c - s * 0.1f, s * 0.055f, 0x2c4a3cff);
                StrokeArc(p, c, c - s * 0.02f, s * 0.22f, Mathf::PI * 0.2f, Mathf::PI * 0.8f, s * 0.07f, 0x2c4a3cff);
                break;
            case ChatIconKind::Gifts:
                p.FillRoundedRect(s * 0.16f, s * 0.42f, s * 0.68f, s * 0.46f, s * 0.06f, ink);
                p.FillRoundedRect(s * 0.1f, s * 0.3f, s * 0.8f, s * 0.16f, s * 0.05f, ink);
                // The ribbon comes after box and lid so that it crosses both, from the lid's top
                // at 0.3 s to the box's bottom at 0.88 s.
                p.FillRoundedRect(c - s * 0.06f, s * 0.3f, s * 0.12f, s * 0.58f, 1, 0xe0a820ff);
                p.FillCircle(c - s * 0.14f, s * 0.22f, s * 0.1f, 0xe0a820ff);
                p.FillCircle(c + s * 0.14f, s * 0.22f, s * 0.1f, 0xe0a820ff);
                break;
            case ChatIconKind::LastUsed:
                p.StrokeCircle(c, c, s * 0.36f, s * 0.08f, ink);
                p.FillRoundedRect(c - s * 0.04f, s * 0.26f, s * 0.08f, s * 0.28f, s * 0.04f, ink);
                p.FillPolygon({{c - s * 0.03f, c - s * 0.03f},
                               {c + s * 0.22f, c + s * 0.1f},
                               {c + s * 0.18f, c + s * 0.17f},
                               {c - s * 0.04f, c + s * 0.05f}},
                              ink);
                break;
        }
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::ChatBalloon(bool tailOnRight, uint32_t fill, uint32_t border) {
    char key[64];
    std::snprintf(key, sizeof key, "chat balloon %d %08x %08x", tailOnRight ? 1 : 0, fill, border);
    return GeneratedArtParts::CachedSprite(key, [tailOnRight, fill, border] {
        // The body is 66 high; the rest of the 84 rows leaves room for the tail.
        const int w = 96, h = 84, body = 66, radius = 22;
        auto t = Texture::Create(w, h, "chat balloon");
        Painter p(*t);
        const float tailX = tailOnRight ? w - 30.0f : 30.0f;
        const float tip = tailOnRight ? w - 12.0f : 12.0f;
        // A soft shadow under the body, then the body and its tail.
        p.FillRoundedRect(2, 4, w - 4, body, radius, 0x00000030);
        // The tail's base lies under the body, which is drawn next in the same colour and hides
        // the joint.
        p.FillPolygon({{tailX - 10, body - 6.0f}, {tailX + 10, body - 6.0f}, {tip, h - 2.0f}}, fill);
        p.FillRoundedRect(2, 1, w - 4, body, radius, fill);
        if (border != 0) p.StrokeRoundedRect(2, 1, w - 4, body, radius, 2, border);
        auto sprite = Sprite::Create(t);
        // The corners and the tail must stay out of the stretched middle. Below the body, at y =
        // 67, the left tail reaches only to x = 31, inside the 36 border; the right one mirrors
        // it. That leaves 24 columns to stretch.
        sprite->borderLeft = sprite->borderRight = 36;
        sprite->borderTop = radius + 3;
        // 84 - 66 + 22 = 40 rows keep the tail and the lower corners unscaled; with 25 at the top,
        // 19 rows are left to stretch.
        sprite->borderBottom = static_cast<float>(h - body) + radius;
        return sprite;
    });
}

}  // namespace engine
