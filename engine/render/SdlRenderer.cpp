#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

std::unique_ptr<SdlRenderer> SdlRenderer::Create(Mode mode, int width, int height,
                                                 const std::string& title) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->mode_ = mode;
  if (mode == Mode::Headless) {
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
      Log::Error(std::string("Renderer: no offscreen surface: ") + SDL_GetError());
      return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Renderer: no video: ") + SDL_GetError());
      return nullptr;
    }
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
      Log::Error(std::string("Renderer: no window: ") + SDL_GetError());
      return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, 0);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->renderer_) {
    Log::Error(std::string("Renderer: no SDL renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, u] : uploads_)
    if (u.texture) SDL_DestroyTexture(u.texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

int SdlRenderer::Width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::Height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::ResizeHeadless(int width, int height) {
  if (mode_ != Mode::Headless) return;
  for (auto& [id, u] : uploads_)
    if (u.texture) SDL_DestroyTexture(u.texture);
  uploads_.clear();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::BeginFrame(float r, float g, float b) {
  drawCalls_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(std::clamp(r, 0.f, 1.f) * 255),
                         static_cast<Uint8>(std::clamp(g, 0.f, 1.f) * 255),
                         static_cast<Uint8>(std::clamp(b, 0.f, 1.f) * 255), 255);
  SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::Upload(const Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  Uploaded& u = uploads_[texture->id()];
  u.unusedFrames = 0;
  if (u.texture && u.version == texture->version() && u.width == texture->width() &&
      u.height == texture->height())
    return u.texture;
  if (u.texture && (u.width != texture->width() || u.height != texture->height())) {
    SDL_DestroyTexture(u.texture);
    u.texture = nullptr;
  }
  if (!u.texture) {
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                  texture->width(), texture->height());
    if (!u.texture) return nullptr;
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    u.width = texture->width();
    u.height = texture->height();
  }
  SDL_UpdateTexture(u.texture, nullptr, texture->data(), texture->width() * 4);
  u.version = texture->version();
  u.source = texture;
  return u.texture;
}

void SdlRenderer::CollectTextures() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    if (++it->second.unusedFrames > 120) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  static thread_local std::vector<SDL_Vertex> verts;
  verts.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const RenderVertex& v = vertices[i];
    SDL_Vertex& o = verts[static_cast<size_t>(i)];
    o.position = SDL_FPoint{v.x, v.y};
    auto c8 = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f); };
    o.color = SDL_Color{c8(v.r), c8(v.g), c8(v.b), c8(v.a)};
    o.tex_coord = SDL_FPoint{v.u, v.v};
  }
  SDL_Texture* t = Upload(texture);
  SDL_RenderGeometry(renderer_, t, verts.data(), vertexCount, indices, indexCount);
  ++drawCalls_;
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::EndFrame() {
  if (window_) SDL_RenderPresent(renderer_);
  CollectTextures();
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = Width();
  height = Height();
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  if (surface_) {
    SDL_RenderFlush(renderer_);
    SDL_LockSurface(surface_);
    int rc = SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                               SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4);
    SDL_UnlockSurface(surface_);
    return rc == 0;
  }
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    Log::Warning("Renderer: screenshot failed: frame cannot be read");
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log::Warning("Renderer: cannot write screenshot " + pngPath);
  return ok;
}

}  // namespace engine
