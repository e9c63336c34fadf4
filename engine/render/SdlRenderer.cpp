#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"

namespace engine {

std::unique_ptr<SdlRenderer> SdlRenderer::Create(Mode mode, int width, int height, const std::string& title) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->mode_ = mode;
  if (mode == Mode::Window) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Renderer: no video: ") + SDL_GetError());
      return nullptr;
    }
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
    if (!r->window_) {
      Log::Error(std::string("Renderer: no window: ") + SDL_GetError());
      return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, 0);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
      Log::Error(std::string("Renderer: no SDL renderer: ") + SDL_GetError());
      return nullptr;
    }
    SDL_GetRendererOutputSize(r->renderer_, &width, &height);
  }
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    Log::Error(std::string("Renderer: no frame surface: ") + SDL_GetError());
    return nullptr;
  }
  r->AttachRaster();
  return r;
}

void SdlRenderer::AttachRaster() {
  raster_.Attach(static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch);
  if (stream_) {
    SDL_DestroyTexture(stream_);
    stream_ = nullptr;
  }
  if (renderer_)
    stream_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface_->w,
                                surface_->h);
}

SdlRenderer::~SdlRenderer() {
  if (stream_) SDL_DestroyTexture(stream_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

int SdlRenderer::Width() const { return surface_ ? surface_->w : 0; }
int SdlRenderer::Height() const { return surface_ ? surface_->h : 0; }

void SdlRenderer::ResizeHeadless(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_FreeSurface(surface_);
  surface_ = s;
  AttachRaster();
}

void SdlRenderer::BeginFrame(float r, float g, float b) {
  drawCalls_ = 0;
  if (window_) {  // follow the window's size
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0 && (w != surface_->w || h != surface_->h)) ResizeHeadless(w, h);
  }
  raster_.SetClip(std::nullopt);
  auto c8 = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.f, 1.f) * 255 + 0.5f); };
  raster_.Clear(0xff000000u | (c8(r) << 16) | (c8(g) << 8) | c8(b));
}

namespace {
bool SameColor(const RenderVertex& a, const RenderVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// A quad made by UiMesh::AddQuad (bottom-left, top-left, top-right, bottom-right) that is an
// upright rectangle of one colour: drawn as spans, much faster than two triangles.
bool IsUprightQuad(const RenderVertex* v) {
  return v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[3].y && v[1].y == v[2].y && v[0].u == v[1].u &&
         v[2].u == v[3].u && v[0].v == v[3].v && v[1].v == v[2].v && SameColor(v[0], v[1]) &&
         SameColor(v[0], v[2]) && SameColor(v[0], v[3]);
}
}  // namespace

void SdlRenderer::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  ++drawCalls_;
  int i = 0;
  while (i + 3 <= indexCount) {
    int b = indices[i];
    bool quad = i + 6 <= indexCount && b >= 0 && b + 3 < vertexCount && indices[i + 1] == b + 1 &&
                indices[i + 2] == b + 2 && indices[i + 3] == b && indices[i + 4] == b + 2 && indices[i + 5] == b + 3;
    if (quad && IsUprightQuad(vertices + b)) {
      const RenderVertex* v = vertices + b;
      // Left/right and top/bottom as drawn; texture coordinates follow their corners.
      float xl = v[0].x, xr = v[2].x, yt = v[1].y, yb = v[0].y;
      float ul = v[0].u, ur = v[2].u, vt = v[1].v, vb = v[0].v;
      if (xl > xr) {
        std::swap(xl, xr);
        std::swap(ul, ur);
      }
      if (yt > yb) {
        std::swap(yt, yb);
        std::swap(vt, vb);
      }
      if (xr > xl && yb > yt) raster_.DrawRect(texture, xl, yt, xr, yb, ul, vt, ur, vb, v[0]);
      i += 6;
      continue;
    }
    int a = indices[i], c1 = indices[i + 1], c2 = indices[i + 2];
    if (a >= 0 && c1 >= 0 && c2 >= 0 && a < vertexCount && c1 < vertexCount && c2 < vertexCount)
      raster_.DrawTriangle(texture, vertices[a], vertices[c1], vertices[c2]);
    i += 3;
  }
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) { raster_.SetClip(clip); }

void SdlRenderer::EndFrame() {
  raster_.FlushClear();
  raster_.EndFrame();
  if (!window_ || !stream_) return;
  SDL_UpdateTexture(stream_, nullptr, surface_->pixels, surface_->pitch);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, stream_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = Width();
  height = Height();
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  raster_.FlushClear();
  return SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                           SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) == 0;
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
