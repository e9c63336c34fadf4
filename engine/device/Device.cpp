/*
 * Reads and writes the clipboard through SDL, filters links by their prefix, re-encodes picture
 * files as JPEG, and keeps the current clipboard and haptics objects in one static built on first
 * use. The accessors return references into that static. Replacing or resetting an object destroys
 * the one before it, so callers should fetch it anew rather than keep the reference.
 */
#include "engine/device/Device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"

namespace engine {

// SDL's clipboard needs the video subsystem, so without it the in-memory fallback answers. SDL
// hands over an allocated buffer, which has to go back through SDL_free once copied.
std::string SystemClipboard::GetText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return _fallback.GetText();
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SystemClipboard::SetText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(text.c_str()) != 0) _fallback.SetText(text);
}

bool IsOpenableLink(const std::string& url) {
    std::string lower = url.substr(0, 10);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0 ||
                  lower.rfind("market://", 0) == 0;
    // Bytes from 0x80 up pass, so UTF-8 text in an address is accepted.
    bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return scheme && clean && url.size() < 8192;
}

std::optional<PickedImage> LoadPictureAsJpeg(const std::string& path, int maxSize) {
    auto tex = Texture::LoadFile(path);
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return std::nullopt;
    int w = tex->width(), h = tex->height();
    // The factor never exceeds 1, so small pictures are not enlarged. With maxSize 512, a
    // 2048x1024 picture gets 0.25 and becomes 512x256.
    float k = maxSize > 0 ? std::min(1.0f, static_cast<float>(maxSize) / std::max(w, h)) : 1.0f;
    // The lower bound of 1 matters for thin pictures: 4096x2 at 512 gives a height of 0.25, which
    // would truncate to 0.
    int ow = std::max(1, static_cast<int>(w * k)), oh = std::max(1, static_cast<int>(h * k));
    // Wraps the texture's pixels without copying them, so tex has to outlive src.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(tex->data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ABGR8888);
    std::optional<PickedImage> out;
    if (src && dst) {
        // Without this, the blending that SDL turns on for surfaces with alpha would mix
        // translucent pixels with the zeroed target.
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(src, nullptr, dst, nullptr);
        // A JPEG is always smaller than the raw pixels plus headers.
        std::vector<uint8_t> buffer(static_cast<size_t>(ow) * oh * 4 + 4096);
        SDL_RWops* mem = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        // The 0 leaves mem open after saving, so SDL_RWtell can still read the write position,
        // which is the length of the JPEG.
        if (mem && IMG_SaveJPG_RW(dst, mem, 0, 90) == 0) {
            Sint64 size = SDL_RWtell(mem);
            PickedImage p;
            p.path = path;
            p.jpeg.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(std::max<Sint64>(size, 0)));
            p.width = ow;
            p.height = oh;
            out = std::move(p);
        }
        if (mem) SDL_RWclose(mem);
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    if (!out) Log::Warning("Gallery: the picture could not be encoded");
    return out;
}

namespace {
struct Services {
    std::unique_ptr<Clipboard> clipboard = std::make_unique<SystemClipboard>();
    std::unique_ptr<Haptics> haptics = std::make_unique<Haptics>();
};
Services& S() {
    static Services s;
    return s;
}
}  // namespace

Clipboard& Device::clipboard() {
    return *S().clipboard;
}
Haptics& Device::haptics() {
    return *S().haptics;
}
// A null is ignored, which lets clipboard() dereference without a check.
void Device::SetClipboard(std::unique_ptr<Clipboard> c) {
    if (c) S().clipboard = std::move(c);
}
void Device::SetHaptics(std::unique_ptr<Haptics> h) {
    if (h) S().haptics = std::move(h);
}
void Device::ResetToDefaults() {
    S().clipboard = std::make_unique<SystemClipboard>();
    S().haptics = std::make_unique<Haptics>();
}

}  // namespace engine
