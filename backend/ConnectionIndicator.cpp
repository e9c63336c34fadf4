/*
 * Switches two content objects so that one shows while the socket is open and the other while it
 * is not. OnEnable reads the current state before it subscribes, because changes that came while
 * it was disabled were not heard. OnDisable drops the three subscriptions again.
 */
#include "backend/ConnectionIndicator.h"

#include "backend/WebSocketController.h"
#include "foundation/services/Managers.h"

namespace zavik {

void ConnectionIndicator::SetSocket(WebSocketController* socket) {
    _socket = engine::Ref<WebSocketController>(socket);
}

// A socket given to SetSocket wins while its reference still resolves; after that the lookup falls
// back to Managers, except while quitting.
WebSocketController* ConnectionIndicator::Socket() const {
    if (WebSocketController* own = _socket.Get()) return own;
    return Managers::IsQuitting() ? nullptr : Managers::WS();
}

void ConnectionIndicator::SetOnlineState() {
    if (auto* online = OnlineContent.Get()) online->SetActive(true);
    if (auto* offline = OfflineContent.Get()) offline->SetActive(false);
}

void ConnectionIndicator::SetOfflineState() {
    if (auto* online = OnlineContent.Get()) online->SetActive(false);
    if (auto* offline = OfflineContent.Get()) offline->SetActive(true);
}

void ConnectionIndicator::Awake() {
    SetOfflineState();
}

void ConnectionIndicator::OnEnable() {
    WebSocketController* socket = Socket();
    if (socket && socket->IsConnectionOpen())
        SetOnlineState();
    else
        SetOfflineState();
    // Without a socket the offline content stays until the next enable.
    if (!socket) return;
    _opened = socket->ConnectionOpened.Subscribe([this] { SetOnlineState(); });
    _broken = socket->ConnectionBroken.Subscribe([this] { SetOfflineState(); });
    _closed = socket->ConnectionClosed.Subscribe([this] { SetOfflineState(); });
}

void ConnectionIndicator::OnDisable() {
    // Once the holder is gone its events are gone too; the connections know that by themselves.
    _opened.Disconnect();
    _broken.Disconnect();
    _closed.Disconnect();
}

}  // namespace zavik
