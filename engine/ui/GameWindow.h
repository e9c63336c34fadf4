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
    int maxFrames = -1;  // stop after this many frames; -1: until closed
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

    SdlRenderer& renderer() { return *_renderer; }
    SceneRenderer& sceneRenderer() { return _scene; }
    bool SaveScreenshot(const std::string& path);
    int framesDrawn() const { return _frames; }
    void RequestClose() { _closing = true; }

private:
    GameWindow() = default;
    void PumpEvents();

    WindowOptions _options;
    std::unique_ptr<SdlRenderer> _renderer;
    SceneRenderer _scene;
    int _frames = 0;
    bool _closing = false;
    bool _paced = false;  // headless because no window could be opened: real-time frames
    uint64_t _lastTicks = 0;
};

}  // namespace engine
