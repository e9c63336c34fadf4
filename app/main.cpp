// The zavik executable: parses the command line, registers the client's scenes and runs the
// frame loop from the first scene. Headless runs step a virtual clock at 60 frames per second.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ClientScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataDirs.h"

namespace {

struct Options {
    bool headless = false;
    std::string dataDir;
    long frames = -1;  // headless: how many frames to run; -1 until the client quits
};

void PrintUsage()
{
    std::puts("usage: zavik [--headless] [--frames N] [--data-dir DIR]\n"
              "  --headless      run without a window on a virtual clock (60 frames per second)\n"
              "  --frames N      stop after N frames\n"
              "  --data-dir DIR  keep preferences and caches in DIR instead of the XDG directories");
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zavik: %.*s needs a value\n", static_cast<int>(name.size()), name.data());
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value(arg);
            if (!v)
                return false;
            std::string_view text(v);
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.frames);
            if (ec != std::errc() || end != text.data() + text.size() || options.frames < 0) {
                std::fprintf(stderr, "zavik: --frames takes a whole number, not '%s'\n", v);
                return false;
            }
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v)
                return false;
            options.dataDir = v;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "zavik: unknown option '%s'\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (!options.dataDir.empty())
        engine::DataDirs::SetDataDirOverride(options.dataDir);

    engine::Engine& engine = engine::Engine::Instance();
    engine::Connection sceneLog = engine::SceneManager::sceneLoaded.Subscribe([&engine](engine::Scene& scene) {
        char line[160];
        std::snprintf(line, sizeof line, "Scene loaded: %s (build index %d) at %.3f s", scene.name().c_str(),
                      scene.buildIndex(), engine.clock().unscaledTimeAsDouble());
        engine::Log::Info(line);
    });

    zavik::RegisterClientScenes();
    engine::SceneManager::LoadScene(0);

    // Until the window exists every run steps the virtual clock.
    const float frameTime = 1.0f / 60.0f;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.Step(frameTime);
        if (engine.IsQuitting())
            break;
    }
    engine.Quit();
    return 0;
}
