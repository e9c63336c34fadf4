#pragma once
// The SDL2 drawing backend.
// Implements: a resizable portrait window, or a headless offscreen frame (an SDL surface; no video
// driver needed). Both draw with our software rasteriser (SoftRaster) into one 32-bit frame, so a
// window shows exactly what headless tests read back; the window presents the frame through a
// streaming SDL texture. Rectangle clipping, read-back and PNG screenshots (SDL2_image).
// Does not implement: shaders, render targets, filtering, blend modes other than straight alpha.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/render/SoftRaster.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
public:
    enum class Mode { Window, Headless };
    // nullptr (with a log line) when SDL cannot give a renderer.
    static std::unique_ptr<SdlRenderer> Create(Mode mode, int width, int height, const std::string& title = "Zavik");
    ~SdlRenderer() override;

    int Width() const override;
    int Height() const override;
    void BeginFrame(float r, float g, float b) override;
    void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void SetOccluders(const OccluderQuad* quads, int count) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool SaveScreenshot(const std::string& pngPath) override;
    int DrawCalls() const override { return _drawCalls; }

    Mode mode() const { return _mode; }
    SDL_Window* window() const { return _window; }
    // Headless frames can be resized at will (tests of other screen sizes).
    void ResizeHeadless(int width, int height);

private:
    SdlRenderer() = default;
    void AttachRaster();

    Mode _mode = Mode::Headless;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _stream = nullptr;   // window: the frame on its way to the screen
    SDL_Surface* _surface = nullptr;  // the frame
    SoftRaster _raster;
    int _drawCalls = 0;
    int _triangles = 0;  // drawn since SetOccluders
};

}  // namespace engine
