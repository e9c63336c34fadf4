#pragma once
// One client WebSocket carrying text frames, as the game's socket service sees it. An
// implementation opens the connection wherever it likes (a worker thread for the real one, in
// memory for tests) and reports open, message, close and error through the handlers, always on
// the main thread. Clearing the handlers (DetachHandlers) stops every later report, including one
// already on its way to the main thread: a dropped socket never calls anyone again.

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };

// Keep-alive of the connection: a protocol ping every `pingIntervalMs`, and the connection counts
// as lost once nothing at all has arrived for `silenceTimeoutMs`.
struct WebSocketOptions {
    int pingIntervalMs = 1000;
    int silenceTimeoutMs = 3000;
};

// Why a connection failed. When the upgrade request was answered with something other than a
// switch of protocols, `hasResponse` is set with that answer's status.
struct WebSocketError {
    std::string reason;
    bool hasResponse = false;
    int statusCode = 0;
    std::string statusMessage;
};

struct WebSocketHandlers {
    std::function<void()> onOpen;
    std::function<void(const std::string& text)> onMessage;
    // The close code and the peer's close text; `hasMessage` is false when the peer gave none.
    std::function<void(int code, const std::string& message, bool hasMessage)> onClose;
    std::function<void(const WebSocketError& error)> onError;
};

class IWebSocket {
public:
    virtual ~IWebSocket() = default;

    virtual void SetHandlers(WebSocketHandlers handlers) = 0;
    virtual void DetachHandlers() = 0;
    // Starts opening the connection; once only.
    virtual void Open() = 0;
    // Queues one text frame; frames go out in order. Ignored unless the socket is open.
    virtual void Send(std::string text) = 0;
    // Starts a clean close (close frame with "normal closure"); nothing more is sent after it.
    virtual void Close() = 0;
    virtual WebSocketState State() const = 0;
    bool IsOpen() const { return State() == WebSocketState::Open; }
};

using WebSocketFactory =
    std::function<std::unique_ptr<IWebSocket>(const std::string& url, const WebSocketOptions& options)>;

// The real socket: ws:// and wss:// (certificates verified against the system store, with the
// host name sent for SNI and checked against the certificate).
std::unique_ptr<IWebSocket> CreateWebSocket(const std::string& url, const WebSocketOptions& options);

}  // namespace engine
