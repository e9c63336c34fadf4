#pragma once
// The WebSocket endpoint "socket/websocket" of the local server. An upgrade is accepted only
// when its "access_token" is a live session and its "user_id" names that session's user;
// anything else is refused with 403 before any frame is exchanged.
//
// Each accepted socket reads and writes on its connection's strand (frames pushed from other
// threads are posted there). Heartbeats are answered there at once; every other frame goes, in
// the order received, to the channel registry on the endpoint's own pool of worker threads, so a
// slow channel handler never holds up a heartbeat or another socket's reads.
#include "server/ws/ChannelRegistry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zavik::server::ws {

struct UpgradeRequest;

class SocketEndpoint {
public:
    // The user of a session token; nothing when the token is no live session.
    using TokenCheck = std::function<std::optional<std::int64_t>(const std::string& token)>;

    static constexpr const char* kPath = "socket/websocket";
    // Close code and text when a socket sends something that is no Phoenix frame.
    static constexpr int kMalformedCloseCode = 1007;
    // Messages above this size close the socket with 1009 ("message too big").
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
    // A socket that has received nothing for this long, a ping included, is closed; a ping is sent
    // halfway through.
    static constexpr std::chrono::seconds kIdleTimeout{6};

    // Frames a socket may have waiting for the channel handlers; past that it is closed.
    static constexpr std::size_t kMaxPendingFrames = 256;

    explicit SocketEndpoint(TokenCheck check, bool debug = false);
    ~SocketEndpoint();

    ChannelRegistry& Channels() { return _channels; }

    // Takes over one upgrade request (on a worker thread): checks it, then refuses it or opens
    // the socket, without waiting for the connection.
    void Serve(UpgradeRequest& upgrade);
    // Closes every socket ("going away") and waits for the frames being handled.
    void Stop();

    struct Workers;

private:
    TokenCheck _check;
    bool _debug;
    ChannelRegistry _channels;
    std::shared_ptr<Workers> _workers;
};

}  // namespace zavik::server::ws
