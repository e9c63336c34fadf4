#pragma once
// Sockets for tests: nothing leaves the process. The test plays the peer on the main thread
// (open, frames, close, error) and reads what the owner sent; a playback on a socket whose
// handlers were detached reaches nobody, exactly as with the real socket.

#include "engine/net/WebSocket.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FakeWebSocket final : public IWebSocket {
public:
    FakeWebSocket(std::string url, WebSocketOptions options) : _url(std::move(url)), _options(options) {}

    void SetHandlers(WebSocketHandlers handlers) override { _handlers = std::move(handlers); }
    void DetachHandlers() override {
        _handlers = {};
        _detached = true;
    }
    void Open() override;
    void Send(std::string text) override;
    void Close() override;
    WebSocketState State() const override { return _state; }

    // The peer's side.
    void PlayOpen();
    void PlayMessage(const std::string& text);
    void PlayClose(int code, const std::string& message = {}, bool hasMessage = false);
    void PlayError(const WebSocketError& error = {});

    const std::string& Url() const { return _url; }
    const WebSocketOptions& Options() const { return _options; }
    const std::vector<std::string>& Sent() const { return _sent; }
    int OpenCalls() const { return _openCalls; }
    bool CloseCalled() const { return _closeCalled; }
    bool Detached() const { return _detached; }

private:
    std::string _url;
    WebSocketOptions _options;
    WebSocketHandlers _handlers;
    WebSocketState _state = WebSocketState::Closed;
    std::vector<std::string> _sent;
    int _openCalls = 0;
    bool _closeCalled = false;
    bool _detached = false;
};

// Makes FakeWebSockets and keeps every one it made (also after their owner dropped them).
class FakeWebSocketFactory {
public:
    WebSocketFactory Factory();

    std::size_t Count() const { return _made.size(); }
    FakeWebSocket& At(std::size_t i) { return *_made.at(i); }
    FakeWebSocket& Last() { return *_made.back(); }

private:
    // Shared with the socket's owner: the owner frees its own handle, the test keeps this one.
    std::vector<std::shared_ptr<FakeWebSocket>> _made;
};

}  // namespace engine
