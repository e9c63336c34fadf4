// zavik-uikit-demo: the client's UI kit on its own, in a window or headless, in any of the
// shipped languages.
//   zavik-uikit-demo [--language NAME] [--headless] [--screenshot FILE] [--screenshot-frame N]
//                    [--frames N] [--size WxH]
// The demo keeps its preferences in a fresh temporary directory and removes it at the end.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "UikitDemoScene.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/storage/DataDirs.h"
#include "engine/text/Localization.h"
#include "engine/ui/GameWindow.h"

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    engine::WindowOptions options = engine::WindowOptions::FromArgs(argc, argv, &rest);
    std::string language = "English";
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--language" && i + 1 < rest.size()) {
            language = rest[++i];
        } else if (rest[i] != argv[0]) {
            std::fprintf(stderr, "zavik-uikit-demo: unknown argument '%s'\n", rest[i].c_str());
            return 2;
        }
    }
    if (options.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);

    namespace fs = std::filesystem;
    const fs::path dataDir = fs::temp_directory_path() / ("zavik-uikit-demo-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    engine::DataDirs::SetDataDirOverride(dataDir);

    if (!engine::Localization::Instance().SetCurrentLanguage(language) &&
        engine::Localization::Instance().CurrentLanguage() != language) {
        std::fprintf(stderr, "zavik-uikit-demo: no language named '%s'\n", language.c_str());
        return 2;
    }
    options.title = "Zavik UI kit";
    engine::Screen::SetTargetFrameRate(60);
    auto window = engine::GameWindow::Open(options);
    if (!window) {
        engine::Log::Error("zavik-uikit-demo: no renderer");
        return 1;
    }
    uikitdemo::BuildUikitDemoScene();
    const int code = window->Run();
    window.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    return code;
}
