// The zavik executable: parses the command line, registers the client's scenes and runs the
// frame loop from the first scene in a window. Headless runs draw offscreen and step a virtual
// clock at 60 frames per second; --screenshot writes the frame drawn after --frames N (or after
// --screenshot-frame N) as a PNG.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ClientScenes.h"
#include "economy/EconomyScreens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/UrlOpener.h"
#include "engine/storage/DataDirs.h"
#include "engine/ui/GameWindow.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace {

// The defaults stand for options not given: an empty text or -1 leaves the matching setting alone.
// A count of 0 is a real value for the frames and runs none.
struct Options {
    bool headless = false;
    std::string dataDir;
    long frames = -1;  // how many frames to run; -1 until the client quits
    std::string screenshot;
    long screenshotFrame = -1;
    std::string backend;
    bool fakeAdverts = false;
};

// An http or https base address with a host and nothing but printable characters, ending with
// "/"; nothing (with the reason) otherwise.
std::optional<std::string> BackendBase(std::string_view url, std::string& error) {
    // What follows the scheme, set by cutting 7 or 8 characters; the host check below works on it.
    std::string_view rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else {
        error = "only http:// and https:// addresses are accepted";
        return std::nullopt;
    }
    for (char c : url) {
        // Where plain char is signed, bytes above 0x7f would be negative and be taken for control
        // characters. The cast lets them pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            error = "the address holds a space or a control character";
            return std::nullopt;
        }
        if (c == '?' || c == '#') {
            error = "a base address takes no query or fragment";
            return std::nullopt;
        }
    }
    // Without a slash find gives npos, and the whole rest counts as the host.
    const std::string_view host = rest.substr(0, rest.find('/'));
    // A leading colon means a port without a host. An "@" is refused in the host part only, so a
    // path may hold one.
    if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos) {
        error = "the address names no host";
        return std::nullopt;
    }
    std::string base(url);
    // An address that already ends with a slash is kept as it is, so the result never gains a
    // second one.
    if (base.back() != '/') base.push_back('/');
    return base;
}

void PrintUsage() {
    std::puts(
        "usage: zavik [--headless] [--frames N] [--screenshot FILE] [--screenshot-frame N] [--data-dir DIR]\n"
        "             [--backend URL] [--fake-adverts]\n"
        "  --headless            run without a window on a virtual clock (60 frames per second)\n"
        "  --frames N            stop after N frames\n"
        "  --screenshot FILE     write a PNG of the last frame (of --frames N, else of the first)\n"
        "  --screenshot-frame N  take the screenshot after N frames instead\n"
        "  --data-dir DIR        keep preferences and caches in DIR instead of the XDG directories\n"
        "  --backend URL         use the backend at URL (http or https) for REST and the socket\n"
        "  --fake-adverts        play placeholder adverts and a banner strip (builds with DebugUI only)");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Reads the next argument as a count and moves i past it. The whole text must be digits:
        // "12x" fails because parsing stops before the x, "-5" parses but is refused as negative,
        // and a number too large for a long comes back as an error code.
        auto count = [&](std::string_view name, long& out) -> bool {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zavik: %.*s needs a value\n", static_cast<int>(name.size()), name.data());
                return false;
            }
            std::string_view text(argv[++i]);
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            if (ec != std::errc() || end != text.data() + text.size() || out < 0) {
                std::fprintf(stderr, "zavik: %.*s takes a whole number, not '%s'\n", static_cast<int>(name.size()),
                             name.data(), argv[i]);
                return false;
            }
            return true;
        };
        // Takes the next argument as it stands, even one that begins with dashes, and moves i past
        // it. Null means that there was none and that the message is already printed.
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
            if (!count(arg, options.frames)) return false;
        } else if (arg == "--screenshot-frame") {
            if (!count(arg, options.screenshotFrame)) return false;
        } else if (arg == "--screenshot") {
            const char* v = value(arg);
            if (!v) return false;
            options.screenshot = v;
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v) return false;
            options.dataDir = v;
        } else if (arg == "--backend") {
            const char* v = value(arg);
            if (!v) return false;
            std::string error;
            // The stored address is the checked form with its closing slash, not the text as
            // typed.
            std::optional<std::string> base = BackendBase(v, error);
            if (!base) {
                std::fprintf(stderr, "zavik: --backend '%s': %s\n", v, error.c_str());
                return false;
            }
            options.backend = *base;
        } else if (arg == "--fake-adverts") {
            options.fakeAdverts = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            // Leaves at once with success; arguments after it are not read.
            std::exit(0);
        } else {
            std::fprintf(stderr, "zavik: unknown option '%s'\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Exit code 2 marks a command line that cannot be used, here and for the advert option below.
    if (!ParseOptions(argc, argv, options)) return 2;
    // Both overrides are set before main first asks for the engine, the settings or a scene, so
    // that nothing starts with the default places.
    if (!options.dataDir.empty()) engine::DataDirs::SetDataDirOverride(options.dataDir);
    if (!options.backend.empty()) zavik::Managers::SetBackendOverride(options.backend);

    engine::Engine& engine = engine::Engine::Instance();
    // Subscribed before the first load, so that scene is logged too. The connection is kept in a
    // local variable to hold the subscription until main ends.
    engine::Connection sceneLog = engine::SceneManager::sceneLoaded.Subscribe([&engine](engine::Scene& scene) {
        char line[160];
        // A long scene name is cut to fit the 160 bytes instead of running past them.
        std::snprintf(line, sizeof line, "Scene loaded: %s (build index %d) at %.3f s", scene.name().c_str(),
                      scene.buildIndex(), engine.clock().unscaledTimeAsDouble());
        engine::Log::Info(line);
    });

    if (options.fakeAdverts) {
        const zavik::GameSettings* settings = zavik::Managers::Settings();
        // Missing settings count as DebugUI off, so the option is refused then as well.
        if (settings == nullptr || !settings->DebugUI) {
            std::fprintf(stderr, "zavik: --fake-adverts needs a build whose settings switch DebugUI on\n");
            return 2;
        }
        // Installed before the scenes are registered and loaded, so the placeholders are in place
        // when the menu's economy is built.
        zavik::EconomyScreens::InstallFakeAdverts();
    }

    zavik::RegisterClientScenes();
    engine::SceneManager::LoadScene(0);

    engine::WindowOptions windowOptions;
    windowOptions.headless = options.headless;
    windowOptions.maxFrames = static_cast<int>(options.frames);
    windowOptions.screenshotPath = options.screenshot;
    windowOptions.quitAfterScreenshot = false;
    // An explicit screenshot frame wins over the frame count. With --frames 120 and
    // --screenshot-frame 60 the picture is taken after 60 frames and the run goes on to 120; with
    // --frames 120 alone it is taken at the end. With neither, or with 0, the window's own default
    // stays.
    if (options.screenshotFrame > 0)
        windowOptions.screenshotFrame = static_cast<int>(options.screenshotFrame);
    else if (options.frames > 0)
        windowOptions.screenshotFrame = static_cast<int>(options.frames);
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(windowOptions);
    engine::UrlOpener::SetHeadless(options.headless);

    const float frameTime = 1.0f / 60.0f;
    // A negative count never ends the loop by itself; 0 skips it altogether.
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (window) {
            // With a window, RunFrame takes the place of the Step call below, and false from it
            // ends the run.
            if (!window->RunFrame()) break;
        } else {
            // No renderer at all: the client still runs, on the virtual clock.
            engine.Step(frameTime);
        }
        // Asked after the frame, so the frame in which the client quits is still completed.
        if (engine.IsQuitting() || engine::Application::QuitRequested()) break;
    }
    // The engine quits while the window still exists; the window is closed only afterwards.
    engine.Quit();
    window.reset();
    return 0;
}
