#pragma once
// Stand-ins for the phone services the game calls, each an interface with a production
// implementation for this desktop and a scriptable fake for tests:
//   Clipboard      system clipboard (SDL) / in-memory;
//   UrlOpener      opens web, mail and store links with xdg-open through an argument vector,
//                  never a shell; headless runs only log them / a recording fake;
//   Haptics        vibration: nothing on a desktop / a counting fake;
//   GalleryPicker  picking a photo: "unavailable" / a file given on the command line / a fake.
// Device holds the current implementation of each; tests swap in fakes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& text) = 0;
};

class MemoryClipboard : public Clipboard {
 public:
  std::string GetText() override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

// The system clipboard while a video subsystem runs; otherwise an in-memory one.
class SystemClipboard : public Clipboard {
 public:
  std::string GetText() override;
  void SetText(const std::string& text) override;

 private:
  MemoryClipboard fallback_;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the link was refused or could not be handed to the desktop.
  virtual bool Open(const std::string& url) = 0;
  // Links the client opens: web pages, mail and store addresses. Anything else is refused.
  static bool IsAllowed(const std::string& url);
};

class SystemUrlOpener : public UrlOpener {
 public:
  // With `headless` the link is only written to the engine log.
  explicit SystemUrlOpener(bool headless) : headless_(headless) {}
  bool Open(const std::string& url) override;

 private:
  bool headless_;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;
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

struct PickedImage {
  std::string path;        // where it came from
  std::string jpeg;        // the picture encoded as JPEG
  int width = 0, height = 0;
};

class GalleryPicker {
 public:
  using Callback = std::function<void(std::optional<PickedImage>)>;
  virtual ~GalleryPicker() = default;
  virtual bool IsAvailable() const = 0;
  // The answer comes later on the main thread (never inside this call); none when cancelled,
  // unavailable or unreadable. Pictures larger than maxSize on a side are scaled down.
  virtual void PickImage(int maxSize, Callback callback) = 0;
};

class UnavailableGalleryPicker : public GalleryPicker {
 public:
  bool IsAvailable() const override { return false; }
  void PickImage(int maxSize, Callback callback) override;
};

// Stands for the user picking the file given on the command line.
class FileGalleryPicker : public GalleryPicker {
 public:
  explicit FileGalleryPicker(std::string path) : path_(std::move(path)) {}
  bool IsAvailable() const override { return true; }
  void PickImage(int maxSize, Callback callback) override;
  // Reads an image file and encodes it as JPEG within maxSize; none when it is no image.
  static std::optional<PickedImage> Load(const std::string& path, int maxSize);

 private:
  std::string path_;
};

class FakeGalleryPicker : public GalleryPicker {
 public:
  bool IsAvailable() const override { return true; }
  void PickImage(int maxSize, Callback callback) override;
  std::optional<PickedImage> next;  // what the next pick answers
  int requests = 0;
  int lastMaxSize = 0;
};

class Device {
 public:
  static Clipboard& clipboard();
  static UrlOpener& urlOpener();
  static Haptics& haptics();
  static GalleryPicker& galleryPicker();
  static void SetClipboard(std::unique_ptr<Clipboard> c);
  static void SetUrlOpener(std::unique_ptr<UrlOpener> o);
  static void SetHaptics(std::unique_ptr<Haptics> h);
  static void SetGalleryPicker(std::unique_ptr<GalleryPicker> g);
  // Back to the production stand-ins (headless decides how links are opened).
  static void ResetToDefaults(bool headless);
};

}  // namespace engine
