// zavik-demo: the engine's widgets on their own, in a window or headless.
//   zavik-demo [--headless] [--screenshot FILE] [--screenshot-frame N] [--frames N] [--size WxH]

#include <SDL.h>

#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/ui/GameWindow.h"

int main(int argc, char** argv) {
    engine::WindowOptions options = engine::WindowOptions::FromArgs(argc, argv);
    if (options.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Screen::SetTargetFrameRate(60);
    auto window = engine::GameWindow::Open(options);
    if (!window) {
        engine::Log::Error("zavik-demo: no renderer");
        return 1;
    }
    demo::BuildDemoScene();
    return window->Run();
}
