#pragma once
// An RGBA picture in memory: generated art, rendered text and loaded images all end up here.
// Renderer backends upload it lazily and re-upload when its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  // Pixels are stored top row first, 4 bytes per pixel in R, G, B, A order (straight alpha).
  Texture(int width, int height, std::string name = {});

  static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});
  // Loads a PNG or JPEG file; nullptr (with an engine-log line) when it cannot be read.
  static std::shared_ptr<Texture> LoadFile(const std::string& path);
  // Decodes an image from memory (PNG/JPEG bytes); nullptr when the bytes are no image.
  static std::shared_ptr<Texture> LoadBytes(const std::string& bytes, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  uint64_t id() const { return id_; }
  // Bumped by MarkChanged(); backends compare it with the uploaded copy.
  uint64_t version() const { return version_; }

  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  uint32_t GetPixel32(int x, int y) const;  // 0xRRGGBBAA; 0 outside
  void SetPixel32(int x, int y, uint32_t rgba);
  void Fill(uint32_t rgba);
  void MarkChanged() { ++version_; }
  // Whether every pixel is fully opaque (worked out once per version).
  bool IsOpaque() const;

  // Resizes to the given size and clears it; used by text labels that redraw into one texture.
  void Reset(int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
  std::vector<uint8_t> pixels_;
  mutable uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
};

}  // namespace engine
