/*
 * Plays a connection in memory: the owner's calls are recorded, and the Play calls run the
 * matching handler at once, before they return. A socket made through the factory is a thin handle
 * over a FakeWebSocket that the factory also holds, so a test can inspect it after the owner freed
 * the handle. Open only reaches Connecting, and text is dropped until PlayOpen.
 */
#include "engine/net/FakeWebSocket.h"

namespace engine {

void FakeWebSocket::Open() {
    ++_openCalls;
    _state = WebSocketState::Connecting;
}

void FakeWebSocket::Send(std::string text) {
    if (_state == WebSocketState::Open) _sent.push_back(std::move(text));
}

void FakeWebSocket::Close() {
    // Runs no handler; the owner hears of the close when the test calls PlayClose.
    _closeCalled = true;
    _state = WebSocketState::Closed;
}

void FakeWebSocket::PlayOpen() {
    _state = WebSocketState::Open;
    // Runs a copy, because a handler that detaches the handlers would otherwise destroy itself
    // while running.
    if (auto handler = _handlers.onOpen) handler();
}

void FakeWebSocket::PlayMessage(const std::string& text) {
    if (auto handler = _handlers.onMessage) handler(text);
}

void FakeWebSocket::PlayClose(int code, const std::string& message, bool hasMessage) {
    _state = WebSocketState::Closed;
    if (auto handler = _handlers.onClose) handler(code, message, hasMessage);
}

void FakeWebSocket::PlayError(const WebSocketError& error) {
    _state = WebSocketState::Closed;
    if (auto handler = _handlers.onError) handler(error);
}

namespace {

// The owner's handle: forwards to the shared fake the factory keeps.
class FakeHandle final : public IWebSocket {
public:
    explicit FakeHandle(std::shared_ptr<FakeWebSocket> socket) : _socket(std::move(socket)) {}
    void SetHandlers(WebSocketHandlers handlers) override { _socket->SetHandlers(std::move(handlers)); }
    void DetachHandlers() override { _socket->DetachHandlers(); }
    void Open() override { _socket->Open(); }
    void Send(std::string text) override { _socket->Send(std::move(text)); }
    void Close() override { _socket->Close(); }
    WebSocketState State() const override { return _socket->State(); }

private:
    std::shared_ptr<FakeWebSocket> _socket;
};

}  // namespace

WebSocketFactory FakeWebSocketFactory::Factory() {
    // Captures this, so the factory must outlive the function it returns.
    return [this](const std::string& url, const WebSocketOptions& options) -> std::unique_ptr<IWebSocket> {
        auto socket = std::make_shared<FakeWebSocket>(url, options);
        _made.push_back(socket);
        return std::make_unique<FakeHandle>(socket);
    };
}

}  // namespace engine
