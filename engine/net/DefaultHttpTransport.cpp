// The process-wide transport: libcurl, with its completions handed to the main-thread dispatcher.
#include "engine/core/Dispatcher.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/HttpTransport.h"

#include <mutex>

namespace engine {

namespace {

std::mutex g_mutex;
std::shared_ptr<HttpTransport> g_transport;

}  // namespace

HttpTransport& DefaultHttpTransport() {
    std::lock_guard lock(g_mutex);
    if (!g_transport)
        g_transport = std::make_shared<CurlHttpTransport>(
            [](std::function<void()> work) { MainThreadDispatcher::Post(std::move(work)); });
    return *g_transport;
}

void SetDefaultHttpTransport(std::shared_ptr<HttpTransport> transport) {
    std::lock_guard lock(g_mutex);
    g_transport = std::move(transport);
}

}  // namespace engine
