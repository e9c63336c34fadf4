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
    if (m.indices.empty()) return;
    if (_batch.texture != m.texture) Flush(r);
    _batch.texture = m.texture;
    int base = static_cast<int>(_batch.vertices.size());
    _batch.vertices.insert(_batch.vertices.end(), m.vertices.begin(), m.vertices.end());
    for (int i : m.indices) _batch.indices.push_back(base + i);
}

void SceneRenderer::DrawCanvasTree(Transform* t, float alpha, Renderer& r) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    const UiParts& parts = UiPartsOf(o);
    Graphic* graphics[4];
    int ng = 0;
    Mask* mask = parts.mask && parts.mask->enabled() ? parts.mask : nullptr;
    if (CanvasGroup* g = parts.group; g && g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    for (int i = 0; i < parts.graphicCount; ++i)
        if (parts.graphics[i]->enabled()) graphics[ng++] = parts.graphics[i];
    if (alpha <= 0.001f) return;
    UiDrawContext ctx{_screenHeight, alpha};
    for (int i = 0; i < ng; ++i) {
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
            PixelRect pr{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(_screenHeight - y1)),
                         static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
            if (_clip) {  // intersect with the enclosing mask
                int ax1 = std::min(pr.x + pr.w, _clip->x + _clip->w), ay1 = std::min(pr.y + pr.h, _clip->y + _clip->h);
                pr.x = std::max(pr.x, _clip->x);
                pr.y = std::max(pr.y, _clip->y);
                pr.w = std::max(0, ax1 - pr.x);
                pr.h = std::max(0, ay1 - pr.y);
            }
            Flush(r);
            _clip = pr;
        }
    }
    for (Transform* child : t->children()) DrawCanvasTree(child, alpha, r);
    if (mask) {
        Flush(r);
        _clip = saved;
    }
}

namespace {

// A menu drawn over the table usually starts with an opaque full-screen backdrop; then nothing of
// the world can show and its pass is skipped.
bool CoveredByCanvas(float screenW, float screenH) {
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
            if (img->sprite() && (!img->sprite()->texture || !img->sprite()->texture->IsOpaque())) continue;
            Vec2 q[4];
            img->WorldCorners(q);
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
        for (const WorldKey& key : _order) {
            WorldRenderer* w = key.renderer;
            if (!w->isActiveAndEnabled()) continue;
            _scratch.Clear();
            if (w->BuildMesh(_scratch, *cam, _screenHeight)) {
                ++_graphics;
                Emit(r, _scratch);
            }
        }
    }
    for (Canvas* c : Canvas::ActiveCanvases()) DrawCanvasTree(c->transform(), 1, r);
    Flush(r);
    r.SetClip(std::nullopt);
}

}  // namespace engine
