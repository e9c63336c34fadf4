#pragma once
// The local server's HTTP front: listens on 127.0.0.1 only, reads each request (with a cap on its
// size), hands it to the handler and writes the answer. One thread per connection: this is a
// development backend, not a production one.

#include "server/ServerRequest.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zavik::server {

namespace ws {
struct UpgradeRequest;
}

class HttpListener {
public:
    using Handler = std::function<ServerResponse(const ServerRequest&)>;
    // Takes over a connection whose request asks for a WebSocket upgrade (runs on its thread).
    using UpgradeHandler = std::function<void(ws::UpgradeRequest&)>;

    static constexpr size_t kMaxBodyBytes = 2 * 1024 * 1024;

    explicit HttpListener(Handler handler);
    ~HttpListener();

    // Binds 127.0.0.1:port (0 picks a free one); false when the port cannot be had.
    bool Listen(uint16_t port);
    uint16_t Port() const;
    // Accepts connections until Stop is called (from another thread or a signal).
    void Run();
    void Stop();
    // Without one, upgrade requests are answered as plain requests.
    void SetUpgradeHandler(UpgradeHandler handler);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace zavik::server
