#include "engine/net/FakeWebSocket.h"

namespace engine {

void FakeWebSocket::Open() {
    ++openCalls_;
    state_ = WebSocketState::Connecting;
}

void FakeWebSocket::Send(std::string text) {
    if (state_ == WebSocketState::Open) sent_.push_back(std::move(text));
}

void FakeWebSocket::Close() {
    closeCalled_ = true;
    state_ = WebSocketState::Closed;
}

void FakeWebSocket::PlayOpen() {
    state_ = WebSocketState::Open;
    if (auto handler = handlers_.onOpen) handler();
}

void FakeWebSocket::PlayMessage(const std::string& text) {
    if (auto handler = handlers_.onMessage) handler(text);
}

void FakeWebSocket::PlayClose(int code, const std::string& message, bool hasMessage) {
    state_ = WebSocketState::Closed;
    if (auto handler = handlers_.onClose) handler(code, message, hasMessage);
}

void FakeWebSocket::PlayError(const WebSocketError& error) {
    state_ = WebSocketState::Closed;
    if (auto handler = handlers_.onError) handler(error);
}

namespace {

// The owner's handle: forwards to the shared fake the factory keeps.
class FakeHandle final : public IWebSocket {
public:
    explicit FakeHandle(std::shared_ptr<FakeWebSocket> socket) : socket_(std::move(socket)) {}
    void SetHandlers(WebSocketHandlers handlers) override { socket_->SetHandlers(std::move(handlers)); }
    void DetachHandlers() override { socket_->DetachHandlers(); }
    void Open() override { socket_->Open(); }
    void Send(std::string text) override { socket_->Send(std::move(text)); }
    void Close() override { socket_->Close(); }
    WebSocketState State() const override { return socket_->State(); }

private:
    std::shared_ptr<FakeWebSocket> socket_;
};

}  // namespace

WebSocketFactory FakeWebSocketFactory::Factory() {
    return [this](const std::string& url, const WebSocketOptions& options) -> std::unique_ptr<IWebSocket> {
        auto socket = std::make_shared<FakeWebSocket>(url, options);
        made_.push_back(socket);
        return std::make_unique<FakeHandle>(socket);
    };
}

}  // namespace engine
