/*
 * Builds the meshes of sprite and raw-texture pictures. Image leaves early when nothing would
 * show, then works in the RectTransform's local space, adjusts the rectangle for aspect and emits
 * one quad, up to nine for a sliced sprite, or a triangle fan for a radial fill. Texture
 * coordinates follow the covered part of the rectangle, so a partial fill crops the picture
 * instead of squeezing it. RawImage has a shorter path of its own that uses uvRect directly.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

// Takes local points to world space, then turns y-up into the mesh's y-down: world y 1200 on a
// 1334-pixel screen becomes 134.
struct Mapper {
    Transform::Affine m;
    float screenH;
    Vec2 operator()(float x, float y) const {
        Vec3 p = m.Apply(Vec3(x, y, 0));
        return Vec2(p.x, screenH - p.y);
    }
};

// Texture coordinates of a point given as fractions (fx, fy from bottom-left) of the sprite rect.
Vec2 SpriteUv(const Sprite* s, float fx, float fy) {
    if (!s) return Vec2(fx, 1 - fy);
    return Vec2(s->UMin() + (s->UMax() - s->UMin()) * fx, s->VBottom() + (s->VTop() - s->VBottom()) * fy);
}

void AddRectPart(UiMesh& mesh, const Mapper& map, const Sprite* s, float x0, float y0, float x1, float y1, float fx0,
                 float fy0, float fx1, float fy1, Color c) {
    Vec2 p[4] = {map(x0, y0), map(x0, y1), map(x1, y1), map(x1, y0)};
    Vec2 uv[4] = {SpriteUv(s, fx0, fy0), SpriteUv(s, fx0, fy1), SpriteUv(s, fx1, fy1), SpriteUv(s, fx1, fy0)};
    mesh.AddQuad(p, uv, c);
}

}  // namespace

void Image::SetFillAmount(float v) {
    _fillAmount = std::clamp(v, 0.0f, 1.0f);
}

// Returns 0 rather than the base class's -1, so an image without a sprite asks for no space
// instead of stating no preference.
float Image::preferredWidth() {
    return _sprite ? _sprite->rect.width : 0;
}
float Image::preferredHeight() {
    return _sprite ? _sprite->rect.height : 0;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !_sprite) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, _sprite->rect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _sprite->rect.height);
}

bool Image::BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return false;
    engine::Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Sprite* s = _sprite.get();
    mesh.texture = s ? s->texture.get() : nullptr;
    Mapper map{rt->LocalToWorld(), ctx.screenHeight};

    // Shrinks one side to match the sprite's ratio and places the result by the pivot. A 200x100
    // sprite in a 100x100 rectangle gets height 50, and a pivot of 0.5 moves it up by 25.
    if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0 && type != Type::Sliced) {
        float sa = s->rect.width / s->rect.height;
        float ra = r.width / r.height;
        if (sa > ra) {
            float h = r.width / sa;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        } else {
            float w = r.height * sa;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        }
    }

    // A sliced image whose sprite has no border falls through to the single quad at the end.
    if (type == Type::Sliced && s && s->HasBorder()) {
        float bl = s->borderLeft * pixelsPerUnitMultiplier, br = s->borderRight * pixelsPerUnitMultiplier;
        float bb = s->borderBottom * pixelsPerUnitMultiplier, bt = s->borderTop * pixelsPerUnitMultiplier;
        // Borders too wide for the rectangle shrink together: 30 + 30 in a width of 40 gives kx =
        // 2/3, so each becomes 20 and the middle column is empty.
        float kx = (bl + br) > r.width ? r.width / (bl + br) : 1;
        float ky = (bb + bt) > r.height ? r.height / (bb + bt) : 1;
        bl *= kx;
        br *= kx;
        bb *= ky;
        bt *= ky;
        float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
        // Taken from the unscaled borders, so each corner shows the same part of the sprite
        // whatever size it is drawn at.
        float fx[4] = {0, s->borderLeft / s->rect.width, 1 - s->borderRight / s->rect.width, 1};
        float fy[4] = {0, s->borderBottom / s->rect.height, 1 - s->borderTop / s->rect.height, 1};
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix) {
                if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
                AddRectPart(mesh, map, s, xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], fx[ix], fy[iy], fx[ix + 1],
                            fy[iy + 1], c);
            }
        return true;
    }

    if (type == Type::Filled) {
        float f = _fillAmount;
        if (f <= 0) return false;
        if (fillMethod == FillMethod::Horizontal) {
            // Origins other than Right fill from the left. From the right with f = 0.25 and width
            // 100, the quad covers the last 25 units and samples fractions 0.75 to 1.
            bool fromRight = fillOrigin == FillOrigin::Right;
            float x0 = fromRight ? r.xMax() - r.width * f : r.xMin();
            float x1 = fromRight ? r.xMax() : r.xMin() + r.width * f;
            float f0 = fromRight ? 1 - f : 0, f1 = fromRight ? 1 : f;
            AddRectPart(mesh, map, s, x0, r.yMin(), x1, r.yMax(), f0, 0, f1, 1, c);
            return true;
        }
        if (fillMethod == FillMethod::Vertical) {
            // Likewise, origins other than Top fill from the bottom.
            bool fromTop = fillOrigin == FillOrigin::Top;
            float y0 = fromTop ? r.yMax() - r.height * f : r.yMin();
            float y1 = fromTop ? r.yMax() : r.yMin() + r.height * f;
            float f0 = fromTop ? 1 - f : 0, f1 = fromTop ? 1 : f;
            AddRectPart(mesh, map, s, r.xMin(), y0, r.xMax(), y1, 0, f0, 1, f1, c);
            return true;
        }
        // Radial 360: a fan from the centre, starting at the origin side's middle. Its rim runs
        // along the rectangle's sides, so the fan needs only the start, each corner the sweep
        // passes and the end.
        float startDeg = fillOrigin == FillOrigin::Bottom  ? -90
                         : fillOrigin == FillOrigin::Right ? 0
                         : fillOrigin == FillOrigin::Top   ? 90
                                                           : 180;
        // Angles grow counter-clockwise, so a clockwise fill sweeps negative: a quarter from Top
        // runs from 90 to 0 degrees.
        float sweep = 360 * f * (fillClockwise ? -1 : 1);
        float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        // Follows a ray from the centre to whichever side it meets first. In a 200x100 rectangle
        // at 45 degrees, tx is about 141 and ty about 71, so it stops on the top side, (50, 50)
        // from the centre. A near-zero component gets a huge distance, avoiding division by zero.
        auto edgePoint = [&](float deg) {
            float a = deg * Mathf::Deg2Rad;
            float dx = std::cos(a), dy = std::sin(a);
            float tx = std::fabs(dx) > 1e-6f ? (r.width * 0.5f) / std::fabs(dx) : 1e30f;
            float ty = std::fabs(dy) > 1e-6f ? (r.height * 0.5f) / std::fabs(dy) : 1e30f;
            float t = std::min(tx, ty);
            return Vec2(cx + dx * t, cy + dy * t);
        };
        int base = static_cast<int>(mesh.vertices.size());
        auto push = [&](Vec2 lp) {
            Vec2 sp = map(lp.x, lp.y);
            Vec2 uv = SpriteUv(s, (lp.x - r.x) / r.width, (lp.y - r.y) / r.height);
            mesh.vertices.push_back(RenderVertex{sp.x, sp.y, c.r, c.g, c.b, c.a, uv.x, uv.y});
        };
        push(Vec2(cx, cy));
        push(edgePoint(startDeg));
        // The corners by their angles from the centre (counter-clockwise from the right), over
        // every turn the sweep can reach, in the sweep's order.
        const float corner = std::atan2(r.height, r.width) * Mathf::Rad2Deg;
        const float end = startDeg + sweep;
        struct Corner {
            float deg;
            Vec2 at;
        };
        Corner passed[8];
        int count = 0;
        for (int turn = -1; turn <= 1; ++turn)
            for (const Corner& k :
                 {Corner{corner, Vec2(r.xMax(), r.yMax())}, Corner{180 - corner, Vec2(r.xMin(), r.yMax())},
                  Corner{180 + corner, Vec2(r.xMin(), r.yMin())}, Corner{360 - corner, Vec2(r.xMax(), r.yMin())}}) {
                const float deg = k.deg + 360.0f * turn;
                // Strict comparisons leave out a corner lying exactly on the start or end, which
                // edgePoint already supplies; the count check keeps writes inside the array.
                if (count < 8 && std::min(startDeg, end) < deg && deg < std::max(startDeg, end))
                    passed[count++] = Corner{deg, k.at};
            }
        // Consecutive rim points must be neighbours on the outline. For a clockwise half from Top
        // on a square, the corners are gathered as -45, 45 and sorted to 45, -45.
        for (int i = 1; i < count; ++i)
            for (int j = i;
                 j > 0 && (sweep > 0 ? passed[j].deg < passed[j - 1].deg : passed[j].deg > passed[j - 1].deg); --j)
                std::swap(passed[j], passed[j - 1]);
        for (int i = 0; i < count; ++i) push(passed[i].at);
        push(edgePoint(end));
        // Start, passed corners and end. With one corner the rim has 3 points and gives triangles
        // (0, 1, 2) and (0, 2, 3) relative to base.
        const int rim = count + 2;
        for (int i = 0; i + 1 < rim; ++i) {
            mesh.indices.push_back(base);
            mesh.indices.push_back(base + 1 + i);
            mesh.indices.push_back(base + 2 + i);
        }
        return true;
    }

    AddRectPart(mesh, map, s, r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, c);
    return true;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !_texture) return;
    // The size counts just the part shown: a 256-pixel texture with uvRect.width 0.5 gives 128.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, _texture->width() * uvRect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _texture->height() * uvRect.height);
}

bool RawImage::BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return false;
    engine::Rect r = rt->rect();
    Mapper map{rt->LocalToWorld(), ctx.screenHeight};
    mesh.texture = _texture.get();
    Vec2 p[4] = {map(r.xMin(), r.yMin()), map(r.xMin(), r.yMax()), map(r.xMax(), r.yMax()), map(r.xMax(), r.yMin())};
    float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
    // uvRect measures v from the bottom and the texture from the top, so y 0.25 with height 0.5
    // gives v0 = 0.75 and v1 = 0.25.
    float v0 = 1 - uvRect.y, v1 = 1 - (uvRect.y + uvRect.height);
    Vec2 uv[4] = {Vec2(u0, v0), Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0)};
    mesh.AddQuad(p, uv, c);
    return true;
}

}  // namespace engine
