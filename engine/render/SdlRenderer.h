#pragma once
// The SDL2 drawing backend.
// Implements: a resizable portrait window with SDL's own renderer, or a headless offscreen frame
// (an SDL surface with the software renderer; no video driver needed), textured triangles with
// vertex colour through SDL_RenderGeometry, rectangle clipping, read-back and PNG screenshots.
// Does not implement: shaders, render targets, blend modes other than straight alpha.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
 public:
  enum class Mode { Window, Headless };
  // nullptr (with a log line) when SDL cannot give a renderer.
  static std::unique_ptr<SdlRenderer> Create(Mode mode, int width, int height,
                                             const std::string& title = "Zavik");
  ~SdlRenderer() override;

  int Width() const override;
  int Height() const override;
  void BeginFrame(float r, float g, float b) override;
  void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  void SetClip(const std::optional<PixelRect>& clip) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  int DrawCalls() const override { return drawCalls_; }

  Mode mode() const { return mode_; }
  SDL_Window* window() const { return window_; }
  // Headless frames can be resized at will (tests of other screen sizes).
  void ResizeHeadless(int width, int height);
  // Drops uploaded copies of textures that no longer exist.
  void CollectTextures();

 private:
  SdlRenderer() = default;
  SDL_Texture* Upload(const Texture* texture);

  Mode mode_ = Mode::Headless;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  int drawCalls_ = 0;
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    const Texture* source = nullptr;
    int unusedFrames = 0;
  };
  std::unordered_map<uint64_t, Uploaded> uploads_;
};

}  // namespace engine
