/*
 * Turns image files and bytes into tightly packed RGBA pixels through SDL, and offers pixel access
 * on them. Both loaders go through FromSurface, which returns null on failure. The version counter
 * tells users of a texture that its pixels changed and also dates the cached opacity answer.
 */
#include "engine/image/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// Takes ownership of `loaded` and frees it on both the successful and the failing path.
std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, std::string name) {
    if (!loaded) return nullptr;
    // SDL names this format by its packed 32-bit value; on a little-endian machine the bytes lie
    // in memory as R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto tex = Texture::Create(rgba->w, rgba->h, std::move(name));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because SDL may pad its rows: pitch can be larger than width * 4,
        // while the texture has no padding.
        std::memcpy(tex->data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}
}  // namespace

Texture::Texture(int width, int height, std::string name) : _name(std::move(name)), _id(g_nextTextureId++) {
    Reset(width, height);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(name));
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    auto tex = FromSurface(IMG_Load(path.c_str()), path);
    if (!tex) Log::Warning("Texture: cannot read image " + path);
    return tex;
}

std::shared_ptr<Texture> Texture::LoadBytes(const std::string& bytes, std::string name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close the stream, also when decoding fails.
    auto tex = FromSurface(IMG_Load_RW(rw, 1), std::move(name));
    if (!tex) Log::Warning("Texture: bytes are not a readable image");
    return tex;
}

void Texture::Reset(int width, int height) {
    _width = width < 0 ? 0 : width;
    _height = height < 0 ? 0 : height;
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    ++_version;
}

uint32_t Texture::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    // Row-major position times 4 bytes: in a texture 10 wide, pixel (3, 2) starts at byte 92.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Texture::SetPixel32(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    // The version is left alone here, so whoever sets single pixels calls MarkChanged() when done.
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

bool Texture::IsOpaque() const {
    // _opaqueVersion starts at 0 and _version at 1, so the first call does the scan.
    if (_opaqueVersion == _version) return _opaque;
    // A texture without pixels counts as not opaque.
    bool all = !_pixels.empty();
    for (size_t i = 3; all && i < _pixels.size(); i += 4) all = _pixels[i] == 255;
    _opaque = all;
    _opaqueVersion = _version;
    return _opaque;
}

void Texture::Fill(uint32_t rgba) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel32(x, y, rgba);
    ++_version;
}

}  // namespace engine
