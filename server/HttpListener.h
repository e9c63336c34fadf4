#pragma once
// The local server's HTTP front: listens on 127.0.0.1 only and serves every connection with
// asynchronous reads and writes over one io_context run by a few I/O threads, each connection on
// its own strand. Requests are handed to the handler on a separate, bounded pool of worker
// threads (the handler may hash passwords and wait for the database; the I/O threads never do),
// and the answer is written back on the connection's strand.
//
// A connection gets kHeadTimeout for a request's head, kBodyTimeout for its body and for writing
// the answer, and kIdleTimeout between requests on a kept-alive connection; past a deadline it is
// closed. At most maxConnections are open (upgraded sockets included); beyond that a new one is
// closed at once, with one log line a minute saying so. Accept errors (such as running out of
// descriptors) back off instead of spinning.

#include "server/ServerRequest.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zavik::server {

namespace ws {
struct UpgradeRequest;
}

struct HttpListenerOptions {
    std::chrono::milliseconds headTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds bodyTimeout = std::chrono::seconds(30);
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
    int maxConnections = 4096;
    int ioThreads = 0;      // 0: up to four, by the machine's cores
    int workerThreads = 0;  // 0: one per core, at least two
};

class HttpListener {
public:
    using Handler = std::function<ServerResponse(const ServerRequest&)>;
    // Takes over a connection whose request asks for a WebSocket upgrade. Runs on a worker
    // thread and must not block on the connection: it continues on the connection's strand.
    using UpgradeHandler = std::function<void(ws::UpgradeRequest&)>;

    static constexpr size_t kMaxBodyBytes = 2 * 1024 * 1024;

    explicit HttpListener(Handler handler, HttpListenerOptions options = {});
    ~HttpListener();

    // Binds 127.0.0.1:port (0 picks a free one); false when the port cannot be had.
    bool Listen(uint16_t port);
    uint16_t Port() const;
    // Serves connections until Stop is called (from another thread), then waits for the
    // handlers under way.
    void Run();
    void Stop();
    // Without one, upgrade requests are answered as plain requests.
    void SetUpgradeHandler(UpgradeHandler handler);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace zavik::server
