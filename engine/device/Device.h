#pragma once
// Stand-ins for the phone services that have no desktop counterpart of their own file here:
//   Clipboard  the system clipboard (SDL) / an in-memory one (tests, headless);
//   Haptics    vibration: nothing on a desktop / a counting fake;
// and two helpers for the link opener and the photo gallery (UrlOpener.h, GalleryPicker.h):
//   IsOpenableLink     the links the client opens: web pages, mail and store addresses;
//   LoadPictureAsJpeg  a picked picture file, scaled to fit and encoded as JPEG.
// Device holds the current clipboard and haptics; tests swap in fakes.

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    std::string GetText() override { return _text; }
    void SetText(const std::string& text) override { _text = text; }

private:
    std::string _text;
};

// The system clipboard while a video subsystem runs; otherwise an in-memory one.
class SystemClipboard : public Clipboard {
public:
    std::string GetText() override;
    void SetText(const std::string& text) override;

private:
    MemoryClipboard _fallback;
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate() {}
};

class CountingHaptics : public Haptics {
public:
    void Vibrate() override { ++count; }
    int count = 0;
};

// http, https, mailto and market addresses without control characters; anything else (file:,
// javascript:, a leading "-" that an opener would take for an option) is not a link to open.
bool IsOpenableLink(const std::string& url);

struct PickedImage {
    std::string path;  // where it came from
    std::string jpeg;  // the picture encoded as JPEG
    int width = 0, height = 0;
};

// Reads an image file and encodes it as JPEG, scaled down to fit maxSize on its longer side
// (maxSize <= 0: kept); none when the file is missing or no picture.
std::optional<PickedImage> LoadPictureAsJpeg(const std::string& path, int maxSize);

class Device {
public:
    static Clipboard& clipboard();
    static Haptics& haptics();
    static void SetClipboard(std::unique_ptr<Clipboard> c);
    static void SetHaptics(std::unique_ptr<Haptics> h);
    // Back to the production stand-ins.
    static void ResetToDefaults();
};

}  // namespace engine
