/*
 * Gathers a frame's geometry into as few draw calls as texture and clip changes allow. Render lays
 * out the canvases, builds the world meshes in draw order, announces their occluders, and then
 * sends the meshes and the canvas trees through Emit. Emit appends to one pending batch, and Flush
 * hands that batch to the renderer under the current clip. Code that changes the clip must
 * therefore flush first, or geometry already queued would be cut by the new rectangle. The scratch
 * mesh is shared by world and canvas drawing, so its contents are copied out before the next mesh
 * is built.
 */
#include "engine/ui/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParts.h"

namespace engine {

void SceneRenderer::Flush(Renderer& r) {
    if (_batch.indices.empty()) return;
    r.SetClip(_clip);
    r.DrawTriangles(_batch.texture, _batch.vertices.data(), static_cast<int>(_batch.vertices.size()),
                    _batch.indices.data(), static_cast<int>(_batch.indices.size()));
    ++_batches;
    _batch.vertices.clear();
    _batch.indices.clear();
}

void SceneRenderer::Emit(Renderer& r, const UiMesh& m) {
    Emit(r, m.texture, m.vertices.data(), static_cast<int>(m.vertices.size()), m.indices.data(),
         static_cast<int>(m.indices.size()));
}

// Indices arrive relative to their own mesh and are shifted by the vertices already queued: after
// one quad, 0 1 2 0 2 3 becomes 4 5 6 4 6 7. Only a texture change is detected here; a clip change
// is the caller's job to flush.
void SceneRenderer::Emit(Renderer& r, const Texture* texture, const RenderVertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
    // Returning before the texture test keeps an empty mesh from splitting a batch.
    if (indexCount <= 0) return;
    if (_batch.texture != texture) Flush(r);
    _batch.texture = texture;
    // Read after the possible flush, which empties the batch and brings the base back to 0.
    int base = static_cast<int>(_batch.vertices.size());
    _batch.vertices.insert(_batch.vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) _batch.indices.push_back(base + indices[i]);
}

// Results are cached by texture id, version and rectangle, so the texel scan runs again only for a
// new key or after the cache has been emptied.
SceneRenderer::Inset SceneRenderer::OpaqueInset(const Texture& t, int x0, int y0, int x1, int y1) {
    const InsetKey key{t.id(), t.version(), x0, y0, x1, y1};
    if (auto it = _insets.find(key); it != _insets.end()) return it->second;
    if (_insets.size() > 4096) _insets.clear();
    // A texel that is not opaque needs an inset past its nearer side.
    const int half = std::min(x1 - x0, y1 - y0) / 2;
    const uint8_t* px = t.data();
    auto opaque = [&](int x, int y) { return px[(static_cast<size_t>(y) * t.width() + x) * 4 + 3] == 255; };
    // A texel that is not opaque pushes the inset one past its distance to the nearest side: one
    // lying 2 texels in makes it 3. The scan stops once the inset exceeds half the short side, as
    // nothing usable can remain.
    int all = 0;
    for (int y = y0; y < y1 && all <= half; ++y)
        for (int x = x0; x < x1; ++x)
            if (!opaque(x, y)) all = std::max(all, std::min({x - x0, x1 - 1 - x, y - y0, y1 - 1 - y}) + 1);
    Inset found;
    // Otherwise all three insets stay -1, and that negative answer is cached too.
    if (all < half) {
        found.all = found.across = found.down = all;
        // Between the rows (columns) `all` in from the top and bottom (left and right), the
        // texels that are not opaque lie nearer the sides.
        int across = 0, down = 0;
        // With clear 3x3 corners on a 20x20 picture, `all` is 3, yet rows 3 to 16 are opaque from
        // side to side, so `across` is 0, and by symmetry `down` is too.
        for (int y = y0 + all; y < y1 - all; ++y)
            for (int x = x0; x < x1; ++x)
                if (!opaque(x, y)) across = std::max(across, std::min(x - x0, x1 - 1 - x) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0 + all; x < x1 - all; ++x)
                if (!opaque(x, y)) down = std::max(down, std::min(y - y0, y1 - 1 - y) + 1);
        found.across = std::min(across, all);
        found.down = std::min(down, all);
    }
    _insets.emplace(key, found);
    return found;
}

// Cheap tests on the vertices come first and the texel scan last; any failed test returns 0, which
// only means that no occluder is announced.
int SceneRenderer::Occluder(const Texture* t, const RenderVertex* v, const int* idx, OccluderQuad out[2]) {
    // A quad as UiMesh::AddQuad makes it (bottom-left, top-left, top-right, bottom-right), drawn
    // at full alpha with its picture's rectangle on its corners, a parallelogram of some size.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!t || t->width() <= 0 || t->height() <= 0 || !t->data()) return 0;
    for (int i = 0; i < 6; ++i)
        if (idx[i] != kQuad[i]) return 0;
    // Written as a negated comparison so that a NaN alpha is rejected as well.
    for (int i = 0; i < 4; ++i)
        if (!(v[i].a >= 1.0f) || !std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return 0;
    // Each side of the quad must follow one column or row of the picture. Mirrored pictures pass;
    // pictures turned by 90 degrees do not.
    if (v[0].u != v[1].u || v[2].u != v[3].u || v[0].v != v[3].v || v[1].v != v[2].v) return 0;
    // In a parallelogram the two diagonals share a midpoint, so opposite corners have equal sums.
    // The occluder corners are computed from corners 0, 1 and 3 alone, which is valid only if
    // corner 2 follows from them.
    if (std::fabs(v[0].x + v[2].x - v[1].x - v[3].x) > 0.01f || std::fabs(v[0].y + v[2].y - v[1].y - v[3].y) > 0.01f)
        return 0;
    const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
    const float ua = std::min(v[0].u, v[2].u) * tw, ub = std::max(v[0].u, v[2].u) * tw;
    const float va = std::min(v[0].v, v[1].v) * th, vb = std::max(v[0].v, v[1].v) * th;
    // Rounds inwards to whole texels, while the small tolerance absorbs float error: an edge at
    // 10.0004 counts as 10, one at 10.3 as 11.
    const int x0 = static_cast<int>(std::ceil(ua - 1e-3f)), x1 = static_cast<int>(std::floor(ub + 1e-3f));
    const int y0 = static_cast<int>(std::ceil(va - 1e-3f)), y1 = static_cast<int>(std::floor(vb + 1e-3f));
    if (x0 < 0 || y0 < 0 || x1 > t->width() || y1 > t->height() || x1 - x0 < 8 || y1 - y0 < 8) return 0;
    // Side lengths in pixels; the minimum also keeps the divisions by them below away from zero.
    const float ls = std::hypot(v[3].x - v[0].x, v[3].y - v[0].y), lt = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
    if (ls < 16 || lt < 16) return 0;
    const Inset inset = OpaqueInset(*t, x0, y0, x1, y1);
    if (inset.all < 0) return 0;
    // The quad of the texels `insetU` in from the left and right and `insetV` from the top and
    // bottom, a texel more for the rounding of the sampling (which strays by hundredths of one)
    // and a pixel inside the quad's edges (pixel centres half a pixel in are drawn), as fractions
    // of the quad from each side of the picture.
    const float su = ub - ua, sv = vb - va;
    auto quad = [&](int insetU, int insetV, OccluderQuad& q) {
        // The term su / ls is the number of texels per pixel. For 100 texels over 200 pixels, with
        // whole-texel edges and an inset of 3, the fraction is (3 + 1 + 0.5) / 100 = 0.045.
        const float lowU = (x0 - ua + insetU + 1 + su / ls) / su;
        const float highU = (ub - x1 + insetU + 1 + su / ls) / su;
        const float lowV = (y0 - va + insetV + 1 + sv / lt) / sv;
        const float highV = (vb - y1 + insetV + 1 + sv / lt) / sv;
        // s runs from corner 0 to corner 3 and t from corner 0 to corner 1. When the picture is
        // mirrored, the low-u margin belongs at the far end, so the two margins swap.
        const float s0 = v[0].u <= v[3].u ? lowU : highU, s1 = 1 - (v[0].u <= v[3].u ? highU : lowU);
        const float t0 = v[0].v <= v[1].v ? lowV : highV, t1 = 1 - (v[0].v <= v[1].v ? highV : lowV);
        // The margins have met and nothing is left; the slot is not written and the caller's count
        // does not advance.
        if (!(s0 < s1) || !(t0 < t1)) return false;
        auto at = [&](float s, float tt, int corner) {
            q.x[corner] = v[0].x + s * (v[3].x - v[0].x) + tt * (v[1].x - v[0].x);
            q.y[corner] = v[0].y + s * (v[3].y - v[0].y) + tt * (v[1].y - v[0].y);
        };
        at(s0, t0, 0);
        at(s0, t1, 1);
        at(s1, t1, 2);
        at(s1, t0, 3);
        return true;
    };
    int n = 0;
    // Two overlapping arms form the cross: one wide and inset at top and bottom, one tall and
    // inset at the sides. If the first arm fails, the second takes its slot.
    if (inset.across < inset.all || inset.down < inset.all) {
        n += quad(inset.across, inset.all, out[n]);
        n += quad(inset.all, inset.down, out[n]);
    } else {
        n += quad(inset.all, inset.all, out[n]);
    }
    return n;
}

// A node's own graphics go out before its children, so children appear on top. Alpha and clip pass
// down the recursion, and the clip is put back before returning.
void SceneRenderer::DrawCanvasTree(Transform* t, float alpha, Renderer& r) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    const UiParts& parts = UiPartsOf(o);
    Graphic* graphics[4];
    int ng = 0;
    Mask* mask = parts.mask && parts.mask->enabled() ? parts.mask : nullptr;
    // Group alphas multiply on the way down, 0.5 inside 0.5 giving 0.25, unless the group ignores
    // its parents and starts afresh.
    if (CanvasGroup* g = parts.group; g && g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    for (int i = 0; i < parts.graphicCount; ++i)
        if (parts.graphics[i]->enabled()) graphics[ng++] = parts.graphics[i];
    if (alpha <= 0.001f) return;
    UiDrawContext ctx{_screenHeight, alpha};
    for (int i = 0; i < ng; ++i) {
        // A mask with a hidden graphic still clips its children below.
        if (mask && !mask->showMaskGraphic) continue;
        _scratch.Clear();
        if (graphics[i]->BuildMesh(_scratch, ctx)) {
            ++_graphics;
            Emit(r, _scratch);
        }
    }
    std::optional<PixelRect> saved = _clip;
    if (mask) {
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            Vec3 c[4];
            rt->GetWorldCorners(c);
            float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
            float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
            // World corners count y upwards and the clip rectangle counts it downwards: on a
            // 1080-pixel-high screen a top edge at 1000 becomes 80. A rotated mask clips to its
            // upright bounding box.
            PixelRect pr{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(_screenHeight - y1)),
                         static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
            if (_clip) {  // intersect with the enclosing mask
                // The right and bottom edges are taken before x and y move. A span of 10 to 110
                // inside a clip of 50 to 150 gives x 50 and width 60; spans that do not meet give
                // width 0.
                int ax1 = std::min(pr.x + pr.w, _clip->x + _clip->w), ay1 = std::min(pr.y + pr.h, _clip->y + _clip->h);
                pr.x = std::max(pr.x, _clip->x);
                pr.y = std::max(pr.y, _clip->y);
                pr.w = std::max(0, ax1 - pr.x);
                pr.h = std::max(0, ay1 - pr.y);
            }
            // What is queued, including the mask's own graphic, belongs to the enclosing clip and
            // must go out before the clip changes.
            Flush(r);
            _clip = pr;
        }
    }
    for (Transform* child : t->children()) DrawCanvasTree(child, alpha, r);
    if (mask) {
        // The children's last batch still needs the mask's clip, so it is drawn before the old one
        // returns.
        Flush(r);
        _clip = saved;
    }
}

namespace {

// A menu drawn over the table usually starts with an opaque full-screen backdrop; then nothing of
// the world can show and its pass is skipped.
bool CoveredByCanvas(float screenW, float screenH) {
    // Looks only at direct children of each canvas and at the first graphic of each. A candidate
    // that fails a test is passed over, and one that passes them all is enough.
    for (Canvas* c : Canvas::ActiveCanvases()) {
        const UiParts& cp = UiPartsOf(c->gameObject());
        if (cp.group && cp.group->enabled() && cp.group->alpha < 0.999f) continue;
        for (Transform* child : c->transform()->children()) {
            GameObject* o = child->gameObject();
            if (!o->activeInHierarchy()) continue;
            const UiParts& p = UiPartsOf(o);
            if (p.group && p.group->enabled() && p.group->alpha < 0.999f) continue;
            if (p.graphicCount == 0) continue;
            auto* img = dynamic_cast<Image*>(p.graphics[0]);
            if (!img || !img->enabled() || img->type != Image::Type::Simple || img->preserveAspect) continue;
            if (img->color().a * img->tint().a < 0.999f) continue;
            // An image without a sprite is judged by its colour alone.
            if (img->sprite() && (!img->sprite()->texture || !img->sprite()->texture->IsOpaque())) continue;
            Vec2 q[4];
            img->WorldCorners(q);
            // Exact comparison of the corners rules out rotated or skewed images, whose bounding
            // box could reach past the screen while the image itself leaves gaps.
            bool upright = q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y;
            float x0 = std::min(q[0].x, q[2].x), x1 = std::max(q[0].x, q[2].x);
            float y0 = std::min(q[0].y, q[1].y), y1 = std::max(q[0].y, q[1].y);
            if (upright && x0 <= 0 && y0 <= 0 && x1 >= screenW && y1 >= screenH) return true;
        }
    }
    return false;
}

}  // namespace

void SceneRenderer::Render(Renderer& r) {
    _batches = 0;
    _graphics = 0;
    _screenHeight = static_cast<float>(r.Height());
    // Layout has to be settled before the backdrop test and the mask rectangles read any corners.
    Canvas::ForceUpdateCanvases();
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
    r.BeginFrame(bg.r, bg.g, bg.b);
    _clip.reset();
    _batch.Clear();

    if (cam && !CoveredByCanvas(static_cast<float>(r.Width()), _screenHeight)) {
        // By sorting order, then far to near, then enable order: keys taken once, sorted by
        // insertion into a buffer kept from frame to frame (no heap buffer, as a stable sort takes).
        _order.clear();
        for (WorldRenderer* w : WorldRenderer::All())
            _order.push_back(WorldKey{w->sortingOrder, w->transform()->position().z, w->enableSerial(), w});
        // Larger z is drawn first, so nearer objects land on top; the enable serial settles ties.
        auto before = [](const WorldKey& a, const WorldKey& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.z != b.z) return a.z > b.z;
            return a.serial < b.serial;
        };
        for (size_t i = 1; i < _order.size(); ++i) {
            const WorldKey k = _order[i];
            size_t j = i;
            for (; j > 0 && before(k, _order[j - 1]); --j) _order[j] = _order[j - 1];
            _order[j] = k;
        }
        _world.Clear();
        _pieces.clear();
        _occluders.clear();
        // Number of triangles queued before the current mesh, which ties an occluder to its place
        // in the draw order: after two quads, the third carries 4.
        int triangle = 0;
        bool whole = true;  // every mesh is whole triangles, so the renderer counts them as we do
        for (const WorldKey& key : _order) {
            WorldRenderer* w = key.renderer;
            if (!w->isActiveAndEnabled()) continue;
            _scratch.Clear();
            if (!w->BuildMesh(_scratch, *cam, _screenHeight)) continue;
            ++_graphics;
            const int nv = static_cast<int>(_scratch.vertices.size()), ni = static_cast<int>(_scratch.indices.size());
            if (ni == 0) continue;
            // Offsets rather than pointers, because the world vectors may reallocate as they grow.
            // The indices stay relative to their mesh until Emit shifts them.
            const Piece piece{_scratch.texture, static_cast<int>(_world.vertices.size()), nv,
                              static_cast<int>(_world.indices.size()), ni};
            _world.vertices.insert(_world.vertices.end(), _scratch.vertices.begin(), _scratch.vertices.end());
            _world.indices.insert(_world.indices.end(), _scratch.indices.begin(), _scratch.indices.end());
            _pieces.push_back(piece);
            OccluderQuad quads[2];
            // Occluder reads exactly four vertices and six indices, so the sizes are checked
            // before the call.
            const int found = nv == 4 && ni == 6
                                  ? Occluder(piece.texture, _scratch.vertices.data(), _scratch.indices.data(), quads)
                                  : 0;
            for (int q = 0; q < found; ++q) {
                quads[q].triangle = triangle;
                _occluders.push_back(quads[q]);
            }
            whole &= ni % 3 == 0;
            triangle += ni / 3;
        }
        // Must come before the first Emit, which may already flush. One mesh with leftover indices
        // would shift the numbering of later triangles, so then no occluders are announced at all.
        if (whole && !_occluders.empty()) r.SetOccluders(_occluders.data(), static_cast<int>(_occluders.size()));
        for (const Piece& p : _pieces)
            Emit(r, p.texture, _world.vertices.data() + p.vertex, p.vertexCount, _world.indices.data() + p.index,
                 p.indexCount);
    }
    // There is no flush between the world and the canvases, so a batch may run across them if the
    // texture matches.
    for (Canvas* c : Canvas::ActiveCanvases()) DrawCanvasTree(c->transform(), 1, r);
    Flush(r);
    // Occluders and clip are withdrawn only after the last batch is out, so neither carries over
    // into later drawing.
    r.SetOccluders(nullptr, 0);
    r.SetClip(std::nullopt);
}

}  // namespace engine
