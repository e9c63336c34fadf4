/*
 * Turns indexed triangles into calls on a software rasteriser that writes straight into an SDL
 * surface, and shows that surface in a window when there is one. A frame runs from BeginFrame
 * through SetClip, SetOccluders and DrawTriangles to EndFrame. The raster holds a bare pointer to
 * the surface's pixels, so whatever replaces the surface must attach it again. Clearing is
 * deferred inside the raster, which is why the methods that hand out pixels flush it first. The
 * running triangle count ties each draw to the occluders announced before it.
 */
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
    // Each early return below destroys this half-built object, whose destructor skips the handles
    // that are still null.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_mode = mode;
    if (mode == Mode::Window) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Renderer: no video: ") + SDL_GetError());
            return nullptr;
        }
        r->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE);
        if (!r->_window) {
            Log::Error(std::string("Renderer: no window: ") + SDL_GetError());
            return nullptr;
        }
        r->_renderer = SDL_CreateRenderer(r->_window, -1, 0);
        // SDL's software renderer is enough as a fallback, since it only has to copy the finished
        // frame to the window.
        if (!r->_renderer) r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
        if (!r->_renderer) {
            Log::Error(std::string("Renderer: no SDL renderer: ") + SDL_GetError());
            return nullptr;
        }
        // The frame takes the renderer's output size in pixels, which need not be the window size
        // asked for.
        SDL_GetRendererOutputSize(r->_renderer, &width, &height);
    }
    r->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->_surface) {
        Log::Error(std::string("Renderer: no frame surface: ") + SDL_GetError());
        return nullptr;
    }
    r->AttachRaster();
    return r;
}

// Must follow every change of _surface: it gives the raster the new pixels and remakes the
// streaming texture at the same size. Headless mode has no _renderer, so _stream stays null there.
void SdlRenderer::AttachRaster() {
    _raster.Attach(static_cast<uint32_t*>(_surface->pixels), _surface->w, _surface->h, _surface->pitch);
    if (_stream) {
        SDL_DestroyTexture(_stream);
        _stream = nullptr;
    }
    if (_renderer)
        _stream = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _surface->w,
                                    _surface->h);
}

SdlRenderer::~SdlRenderer() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    if (_stream) SDL_DestroyTexture(_stream);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
}

int SdlRenderer::Width() const {
    return _surface ? _surface->w : 0;
}
int SdlRenderer::Height() const {
    return _surface ? _surface->h : 0;
}

void SdlRenderer::ResizeHeadless(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The new surface is made before the old one is freed, so a failure leaves the current frame
    // usable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_FreeSurface(_surface);
    _surface = s;
    AttachRaster();
}

void SdlRenderer::BeginFrame(float r, float g, float b) {
    _drawCalls = 0;
    if (_window) {  // follow the window's size
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        // An output size of zero keeps the old surface. Despite its name, ResizeHeadless serves
        // the window here too.
        if (w > 0 && h > 0 && (w != _surface->w || h != _surface->h)) ResizeHeadless(w, h);
    }
    // Clip, triangle count and occluders would otherwise carry over from the previous frame.
    _raster.SetClip(std::nullopt);
    _triangles = 0;
    _raster.SetOccluders(nullptr, 0);
    auto c8 = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.f, 1.f) * 255 + 0.5f); };
    // Only records the colour; the pixels are filled at the first draw that needs them. For
    // example, 0.05, 0.09, 0.07 becomes 13, 23, 18, packed as 0xff0d1712.
    _raster.Clear(0xff000000u | (c8(r) << 16) | (c8(g) << 8) | c8(b));
}

namespace {
bool SameColor(const RenderVertex& a, const RenderVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// A quad made by UiMesh::AddQuad (bottom-left, top-left, top-right, bottom-right) that is an
// upright rectangle of one colour: drawn as spans, much faster than two triangles.
bool IsUprightQuad(const RenderVertex* v) {
    // The comparisons are exact, so a quad turned even slightly fails. u must be constant along
    // each upright side and v along each level one, because DrawRect steps them independently.
    return v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[3].y && v[1].y == v[2].y && v[0].u == v[1].u &&
           v[2].u == v[3].u && v[0].v == v[3].v && v[1].v == v[2].v && SameColor(v[0], v[1]) && SameColor(v[0], v[2]) &&
           SameColor(v[0], v[3]);
}
}  // namespace

void SdlRenderer::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    ++_drawCalls;
    const int first = _triangles;
    // Every whole triangle is numbered, even one that is later skipped, because occluders refer to
    // triangles by number. With first at 10, the triangle at i = 6 is number 12.
    _triangles += indexCount / 3;
    int i = 0;
    while (i + 3 <= indexCount) {
        int b = indices[i];
        // Matches the index pattern b, b+1, b+2, b, b+2, b+3, such as 4, 5, 6, 4, 6, 7; the bounds
        // on b cover all four corners.
        bool quad = i + 6 <= indexCount && b >= 0 && b + 3 < vertexCount && indices[i + 1] == b + 1 &&
                    indices[i + 2] == b + 2 && indices[i + 3] == b && indices[i + 4] == b + 2 &&
                    indices[i + 5] == b + 3;
        if (quad && IsUprightQuad(vertices + b)) {
            const RenderVertex* v = vertices + b;
            // Left/right and top/bottom as drawn; texture coordinates follow their corners.
            float xl = v[0].x, xr = v[2].x, yt = v[1].y, yb = v[0].y;
            float ul = v[0].u, ur = v[2].u, vt = v[1].v, vb = v[0].v;
            // DrawRect needs its edges in ascending order. Swapping the texture coordinates along
            // with them keeps a mirrored picture mirrored.
            if (xl > xr) {
                std::swap(xl, xr);
                std::swap(ul, ur);
            }
            if (yt > yb) {
                std::swap(yt, yb);
                std::swap(vt, vb);
            }
            _raster.SetTriangle(first + i / 3);
            if (xr > xl && yb > yt) _raster.DrawRect(texture, xl, yt, xr, yb, ul, vt, ur, vb, v[0]);
            i += 6;
            continue;
        }
        if (quad) {  // a turned quad: its two triangles in one pass
            _raster.SetTriangle(first + i / 3);
            _raster.DrawQuad(texture, vertices[b], vertices[b + 1], vertices[b + 2], vertices[b + 3]);
            i += 6;
            continue;
        }
        // A fan (every triangle from the same centre, each starting at the last one's end), such as
        // a radial fill: its triangles in one pass.
        {
            // Counts the triangles of the fan. For 0,1,2, 0,2,3, 0,3,4 each new triangle repeats
            // centre 0 and starts at the previous one's last index, so n reaches 3 and the rim is
            // 1, 2, 3, 4.
            int n = 1;
            while (n < SoftRaster::kFanMost && i + 3 * (n + 1) <= indexCount && indices[i + 3 * n] == indices[i] &&
                   indices[i + 3 * n + 1] == indices[i + 3 * n - 1])
                ++n;
            bool valid = n >= 2;
            // All indices are checked before any is used. If one is out of range, only the first
            // triangle is handled below, and the search for a fan starts again at the next.
            for (int k = 0; valid && k < 3 * n; ++k) valid = indices[i + k] >= 0 && indices[i + k] < vertexCount;
            if (valid) {
                // n triangles share n + 1 rim points, hence the extra slot.
                const RenderVertex* rim[SoftRaster::kFanMost + 1];
                rim[0] = vertices + indices[i + 1];
                for (int k = 0; k < n; ++k) rim[k + 1] = vertices + indices[i + 3 * k + 2];
                _raster.SetTriangle(first + i / 3);
                _raster.DrawFan(texture, vertices[indices[i]], rim, n + 1);
                i += 3 * n;
                continue;
            }
        }
        int a = indices[i], c1 = indices[i + 1], c2 = indices[i + 2];
        _raster.SetTriangle(first + i / 3);
        // A triangle with an index out of range is left out, but i still moves past it, so later
        // numbers stay right.
        if (a >= 0 && c1 >= 0 && c2 >= 0 && a < vertexCount && c1 < vertexCount && c2 < vertexCount)
            _raster.DrawTriangle(texture, vertices[a], vertices[c1], vertices[c2]);
        i += 3;
    }
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
    _raster.SetClip(clip);
}

void SdlRenderer::SetOccluders(const OccluderQuad* quads, int count) {
    // Restarted together with the new list, whose triangle numbers count from the next one drawn.
    _triangles = 0;
    _raster.SetOccluders(quads, count);
}

void SdlRenderer::EndFrame() {
    // Without this, a frame in which nothing was drawn would still show the old pixels.
    _raster.FlushClear();
    // Ages the raster's prepared textures and drops those long unused; it comes before the return
    // so that headless frames do this too.
    _raster.EndFrame();
    if (!_window || !_stream) return;
    SDL_UpdateTexture(_stream, nullptr, _surface->pixels, _surface->pitch);
    SDL_RenderClear(_renderer);
    // With no rectangles given, the frame is stretched over the whole output.
    SDL_RenderCopy(_renderer, _stream, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = Width();
    height = Height();
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // A clear may still be pending if this is called before EndFrame.
    _raster.FlushClear();
    // ABGR8888 names the packed word; on a little-endian machine its bytes lie in memory as R, G,
    // B, A.
    return SDL_ConvertPixels(width, height, _surface->format->format, _surface->pixels, _surface->pitch,
                             SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        Log::Warning("Renderer: screenshot failed: frame cannot be read");
        return false;
    }
    // The surface borrows px's memory without copying it, so px must outlive it; freeing the
    // surface leaves px alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Warning("Renderer: cannot write screenshot " + pngPath);
    return ok;
}

}  // namespace engine
