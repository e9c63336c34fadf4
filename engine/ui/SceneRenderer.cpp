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
#include "engine/ui/UiParts.h"
#include "engine/ui/Image.h"

namespace engine {

void SceneRenderer::Flush(Renderer& r) {
  if (batch_.indices.empty()) return;
  r.SetClip(clip_);
  r.DrawTriangles(batch_.texture, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                  batch_.indices.data(), static_cast<int>(batch_.indices.size()));
  ++batches_;
  batch_.vertices.clear();
  batch_.indices.clear();
}

void SceneRenderer::Emit(Renderer& r, const UiMesh& m) {
  if (m.indices.empty()) return;
  if (batch_.texture != m.texture) Flush(r);
  batch_.texture = m.texture;
  int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.insert(batch_.vertices.end(), m.vertices.begin(), m.vertices.end());
  for (int i : m.indices) batch_.indices.push_back(base + i);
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
  UiDrawContext ctx{screenHeight_, alpha};
  for (int i = 0; i < ng; ++i) {
    if (mask && !mask->showMaskGraphic) continue;
    scratch_.Clear();
    if (graphics[i]->BuildMesh(scratch_, ctx)) {
      ++graphics_;
      Emit(r, scratch_);
    }
  }
  std::optional<PixelRect> saved = clip_;
  if (mask) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
      Vec3 c[4];
      rt->GetWorldCorners(c);
      float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
      float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
      PixelRect pr{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(screenHeight_ - y1)),
                   static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
      if (clip_) {  // intersect with the enclosing mask
        int ax1 = std::min(pr.x + pr.w, clip_->x + clip_->w), ay1 = std::min(pr.y + pr.h, clip_->y + clip_->h);
        pr.x = std::max(pr.x, clip_->x);
        pr.y = std::max(pr.y, clip_->y);
        pr.w = std::max(0, ax1 - pr.x);
        pr.h = std::max(0, ay1 - pr.y);
      }
      Flush(r);
      clip_ = pr;
    }
  }
  for (Transform* child : t->children()) DrawCanvasTree(child, alpha, r);
  if (mask) {
    Flush(r);
    clip_ = saved;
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
  batches_ = 0;
  graphics_ = 0;
  screenHeight_ = static_cast<float>(r.Height());
  Canvas::ForceUpdateCanvases();
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
  r.BeginFrame(bg.r, bg.g, bg.b);
  clip_.reset();
  batch_.Clear();

  if (cam && !CoveredByCanvas(static_cast<float>(r.Width()), screenHeight_)) {
    static thread_local std::vector<WorldRenderer*> order;
    order.assign(WorldRenderer::All().begin(), WorldRenderer::All().end());
    std::stable_sort(order.begin(), order.end(), [](WorldRenderer* a, WorldRenderer* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      float za = a->transform()->position().z, zb = b->transform()->position().z;
      if (za != zb) return za > zb;
      return a->enableSerial() < b->enableSerial();
    });
    for (WorldRenderer* w : order) {
      if (!w->isActiveAndEnabled()) continue;
      scratch_.Clear();
      if (w->BuildMesh(scratch_, *cam, screenHeight_)) {
        ++graphics_;
        Emit(r, scratch_);
      }
    }
  }
  for (Canvas* c : Canvas::ActiveCanvases()) DrawCanvasTree(c->transform(), 1, r);
  Flush(r);
  r.SetClip(std::nullopt);
}

}  // namespace engine
