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

    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    uint64_t id() const { return _id; }
    // Bumped by MarkChanged(); backends compare it with the uploaded copy.
    uint64_t version() const { return _version; }

    uint8_t* data() { return _pixels.data(); }
    const uint8_t* data() const { return _pixels.data(); }
    uint32_t GetPixel32(int x, int y) const;  // 0xRRGGBBAA; 0 outside
    void SetPixel32(int x, int y, uint32_t rgba);
    void Fill(uint32_t rgba);
    void MarkChanged() { ++_version; }
    // Whether every pixel is fully opaque (worked out once per version).
    bool IsOpaque() const;

    // Resizes to the given size and clears it; used by text labels that redraw into one texture.
    void Reset(int width, int height);

private:
    int _width = 0;
    int _height = 0;
    std::string _name;
    uint64_t _id = 0;
    uint64_t _version = 1;
    std::vector<uint8_t> _pixels;
    mutable uint64_t _opaqueVersion = 0;
    mutable bool _opaque = false;
};

}  // namespace engine
