#pragma once
// The WebSocket endpoint "socket/websocket" of the local server. An upgrade is accepted only
// when its "access_token" is a live session and its "user_id" names that session's user;
// anything else is refused with 403 before any frame is exchanged. Each accepted socket runs on
// the connection's thread until it ends; its frames go to the channel registry.
#include "server/ws/ChannelRegistry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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

    explicit SocketEndpoint(TokenCheck check, bool debug = false);
    ~SocketEndpoint();

    ChannelRegistry& Channels() { return _channels; }

    // Serves one upgrade request on the calling thread: refuses it, or runs the socket until it
    // closes.
    void Serve(UpgradeRequest& upgrade);
    // Closes every socket ("going away").
    void Stop();

private:
    TokenCheck _check;
    bool _debug;
    ChannelRegistry _channels;
};

}  // namespace zavik::server::ws
