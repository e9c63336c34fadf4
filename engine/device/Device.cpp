#include "engine/device/Device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/time/Dispatcher.h"

extern char** environ;

namespace engine {

// ---------------------------------------------------------------------------------------------
// Clipboard

std::string SystemClipboard::GetText() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return fallback_.GetText();
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

void SystemClipboard::SetText(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(text.c_str()) != 0) fallback_.SetText(text);
}

// ---------------------------------------------------------------------------------------------
// Links

bool UrlOpener::IsAllowed(const std::string& url) {
  std::string lower = url.substr(0, 10);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
                lower.rfind("mailto:", 0) == 0 || lower.rfind("market://", 0) == 0;
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  return scheme && clean && url.size() < 8192;
}

bool SystemUrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Warning("OpenURL: refused a link that is not a web, mail or store address");
    return false;
  }
  if (headless_) {
    Log::Info("OpenURL (headless, not opened): " + url);
    return true;
  }
  // The link is one argument of xdg-open; no shell sees it.
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning("OpenURL: xdg-open could not be started");
    return false;
  }
  // Reaped on a small thread of its own, so no zombie stays behind and nothing waits for it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) return false;
  opened.push_back(url);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Gallery

void UnavailableGalleryPicker::PickImage(int, Callback callback) {
  Log::Info("Gallery: no photo gallery on this device");
  MainThreadDispatcher::Post([cb = std::move(callback)] {
    if (cb) cb(std::nullopt);
  });
}

std::optional<PickedImage> FileGalleryPicker::Load(const std::string& path, int maxSize) {
  auto tex = Texture::LoadFile(path);
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return std::nullopt;
  int w = tex->width(), h = tex->height();
  float k = maxSize > 0 ? std::min(1.0f, static_cast<float>(maxSize) / std::max(w, h)) : 1.0f;
  int ow = std::max(1, static_cast<int>(w * k)), oh = std::max(1, static_cast<int>(h * k));
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(tex->data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ABGR8888);
  std::optional<PickedImage> out;
  if (src && dst) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(src, nullptr, dst, nullptr);
    // A JPEG is always smaller than the raw pixels plus headers.
    std::vector<uint8_t> buffer(static_cast<size_t>(ow) * oh * 4 + 4096);
    SDL_RWops* mem = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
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

void FileGalleryPicker::PickImage(int maxSize, Callback callback) {
  std::optional<PickedImage> result = Load(path_, maxSize);
  MainThreadDispatcher::Post([cb = std::move(callback), r = std::move(result)]() mutable {
    if (cb) cb(std::move(r));
  });
}

void FakeGalleryPicker::PickImage(int maxSize, Callback callback) {
  ++requests;
  lastMaxSize = maxSize;
  MainThreadDispatcher::Post([cb = std::move(callback), r = next]() mutable {
    if (cb) cb(std::move(r));
  });
}

// ---------------------------------------------------------------------------------------------
// Holder

namespace {
struct Services {
  std::unique_ptr<Clipboard> clipboard = std::make_unique<SystemClipboard>();
  std::unique_ptr<UrlOpener> urls = std::make_unique<SystemUrlOpener>(true);
  std::unique_ptr<Haptics> haptics = std::make_unique<Haptics>();
  std::unique_ptr<GalleryPicker> gallery = std::make_unique<UnavailableGalleryPicker>();
};
Services& S() {
  static Services s;
  return s;
}
}  // namespace

Clipboard& Device::clipboard() { return *S().clipboard; }
UrlOpener& Device::urlOpener() { return *S().urls; }
Haptics& Device::haptics() { return *S().haptics; }
GalleryPicker& Device::galleryPicker() { return *S().gallery; }
void Device::SetClipboard(std::unique_ptr<Clipboard> c) { if (c) S().clipboard = std::move(c); }
void Device::SetUrlOpener(std::unique_ptr<UrlOpener> o) { if (o) S().urls = std::move(o); }
void Device::SetHaptics(std::unique_ptr<Haptics> h) { if (h) S().haptics = std::move(h); }
void Device::SetGalleryPicker(std::unique_ptr<GalleryPicker> g) { if (g) S().gallery = std::move(g); }
void Device::ResetToDefaults(bool headless) {
  S().clipboard = std::make_unique<SystemClipboard>();
  S().urls = std::make_unique<SystemUrlOpener>(headless);
  S().haptics = std::make_unique<Haptics>();
  S().gallery = std::make_unique<UnavailableGalleryPicker>();
}

}  // namespace engine
