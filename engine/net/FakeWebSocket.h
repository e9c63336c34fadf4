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
    FakeWebSocket(std::string url, WebSocketOptions options) : url_(std::move(url)), options_(options) {}

    void SetHandlers(WebSocketHandlers handlers) override { handlers_ = std::move(handlers); }
    void DetachHandlers() override {
        handlers_ = {};
        detached_ = true;
    }
    void Open() override;
    void Send(std::string text) override;
    void Close() override;
    WebSocketState State() const override { return state_; }

    // The peer's side.
    void PlayOpen();
    void PlayMessage(const std::string& text);
    void PlayClose(int code, const std::string& message = {}, bool hasMessage = false);
    void PlayError(const WebSocketError& error = {});

    const std::string& Url() const { return url_; }
    const WebSocketOptions& Options() const { return options_; }
    const std::vector<std::string>& Sent() const { return sent_; }
    int OpenCalls() const { return openCalls_; }
    bool CloseCalled() const { return closeCalled_; }
    bool Detached() const { return detached_; }

private:
    std::string url_;
    WebSocketOptions options_;
    WebSocketHandlers handlers_;
    WebSocketState state_ = WebSocketState::Closed;
    std::vector<std::string> sent_;
    int openCalls_ = 0;
    bool closeCalled_ = false;
    bool detached_ = false;
};

// Makes FakeWebSockets and keeps every one it made (also after their owner dropped them).
class FakeWebSocketFactory {
public:
    WebSocketFactory Factory();

    std::size_t Count() const { return made_.size(); }
    FakeWebSocket& At(std::size_t i) { return *made_.at(i); }
    FakeWebSocket& Last() { return *made_.back(); }

private:
    // Shared with the socket's owner: the owner frees its own handle, the test keeps this one.
    std::vector<std::shared_ptr<FakeWebSocket>> made_;
};

}  // namespace engine
