#pragma once
// Runs the frame loop on screen: SDL events become pointer, key and text input through the event
// system; every frame steps the engine, draws the scene and presents it, paced to the screen's
// target frame rate. Headless (--headless) draws into an offscreen frame with the software
// renderer and steps a virtual clock of fixed 1/60 s frames, so a run is exact and fast.
// --screenshot FILE writes a PNG after --screenshot-frame N (default 1) frames.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/SceneRenderer.h"

namespace engine {

class SdlRenderer;

struct WindowOptions {
  bool headless = false;
  int width = 750;
  int height = 1334;
  std::string title = "Zavik";
  std::string screenshotPath;
  int screenshotFrame = 1;
  int maxFrames = -1;          // stop after this many frames; -1: until closed
  bool quitAfterScreenshot = true;

  // Reads --headless, --screenshot FILE, --screenshot-frame N, --frames N, --size WxH; unknown
  // arguments are left for the caller in `rest`.
  static WindowOptions FromArgs(int argc, char** argv, std::vector<std::string>* rest = nullptr);
};

class GameWindow {
 public:
  // Null (logged) when no renderer can be made.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options);
  ~GameWindow();

  // One frame: input, engine step, draw, present. False once the window was closed or the
  // frame budget is used up.
  bool RunFrame();
  // Frames until closed; returns the process exit code.
  int Run();

  SdlRenderer& renderer() { return *renderer_; }
  SceneRenderer& sceneRenderer() { return scene_; }
  bool SaveScreenshot(const std::string& path);
  int framesDrawn() const { return frames_; }
  void RequestClose() { closing_ = true; }

 private:
  GameWindow() = default;
  void PumpEvents();

  WindowOptions options_;
  std::unique_ptr<SdlRenderer> renderer_;
  SceneRenderer scene_;
  int frames_ = 0;
  bool closing_ = false;
  bool paced_ = false;  // headless because no window could be opened: real-time frames
  uint64_t lastTicks_ = 0;
};

}  // namespace engine
