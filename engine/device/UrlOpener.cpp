#include "engine/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

extern char** environ;

namespace engine {

namespace {
UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

bool& Headless() {
    static bool headless = false;
    return headless;
}

bool HasDisplay() {
    if (Headless()) return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}
}  // namespace

bool UrlOpener::Open(const std::string& url) {
    // Only web, mail and store links are handed on: never a local file, a script or text an
    // opener would read as one of its options.
    if (!IsOpenableLink(url)) {
        Log::Warning("Open URL: refused an address that is no link to open");
        return false;
    }
    if (CurrentHandler()) {
        CurrentHandler()(url);
        return true;
    }
    if (!HasDisplay()) {
        Log::Info("Open URL (headless): " + url);
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warning("Open URL: xdg-open could not be started for " + url);
        return false;
    }
    // Never wait for the opener on the frame loop; openers that have ended are reaped on the next
    // call.
    static std::vector<pid_t> running;
    running.push_back(pid);
    std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    return true;
}

void UrlOpener::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

void UrlOpener::SetHeadless(bool headless) {
    Headless() = headless;
}

}  // namespace engine
