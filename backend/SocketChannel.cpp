/*
 * Picks the socket a channel uses, removes duplicate instances and holds the two subscriptions, so
 * that a derived channel supplies just its OnMessage and what to do at an opening.
 */
#include "backend/SocketChannel.h"

#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"

namespace zavik {

void SocketChannelBase::SetSocket(WebSocketController* socket) {
    _socket = engine::Ref<WebSocketController>(socket);
}

WebSocketController* SocketChannelBase::Socket() const {
    // A socket set through SetSocket wins; once it is gone the holder's one is used.
    if (WebSocketController* own = _socket.Get()) return own;
    return Managers::IsQuitting() ? nullptr : Managers::WS();
}

bool SocketChannelBase::RefuseIfNotFirst(bool anotherIsLive, const char* className) {
    if (!anotherIsLive) return false;
    engine::Log::Info(std::string("One ") + className + " Destroyed");
    _duplicate = true;
    engine::Object::Destroy(gameObject());
    return true;
}

void SocketChannelBase::SubscribeToSocket(std::function<void()> onOpened) {
    if (IsDuplicate()) return;
    WebSocketController* socket = Socket();
    if (!socket) return;
    // Each connection is tested on its own, so a repeated call neither delivers frames twice nor
    // replaces the opening handler already in place.
    if (!_messageConnection.Connected())
        _messageConnection =
            socket->MessageReceived.Subscribe([this](const engine::JsonNode& frame) { OnMessage(frame); });
    if (!_openedConnection.Connected()) _openedConnection = socket->ConnectionOpened.Subscribe(std::move(onOpened));
}

void SocketChannelBase::UnsubscribeFromSocket() {
    if (Managers::IsQuitting()) return;
    _messageConnection.Disconnect();
    _openedConnection.Disconnect();
}

}  // namespace zavik
