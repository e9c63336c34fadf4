/*
 * Ties the lobby-statistics channel to a screen's visibility, deciding when to join and leave
 * while LobbyStateChannel does the sending.
 */
#include "backend/LobbyStateUpdater.h"

#include "backend/LobbyStateChannel.h"
#include "backend/WebSocketController.h"
#include "foundation/services/Managers.h"

namespace zavik {

void LobbyStateUpdater::SetSocket(WebSocketController* socket) {
    _socket = engine::Ref<WebSocketController>(socket);
}

WebSocketController* LobbyStateUpdater::Socket() const {
    // A socket set through SetSocket takes precedence over the global one.
    if (WebSocketController* own = _socket.Get()) return own;
    return Managers::IsQuitting() ? nullptr : Managers::WS();
}

void LobbyStateUpdater::Subscribe() {
    if (WebSocketController* socket = Socket())
        _openedConnection = socket->ConnectionOpened.Subscribe([this] { TryJoin(); });
}

void LobbyStateUpdater::Unsubscribe() {
    if (Managers::IsQuitting()) return;
    _openedConnection.Disconnect();
}

void LobbyStateUpdater::TryJoin() {
    LobbyStateChannel* channel = LobbyStateChannel::Instance();
    if (!channel) return;
    // The channel's own socket is tested here, since that is the one Join sends through.
    WebSocketController* socket = channel->Socket();
    if (socket && socket->IsConnectionOpen()) channel->Join();
}

void LobbyStateUpdater::OnEnable() {
    // The two calls cover both cases: an open socket is joined at once by TryJoin, a closed one
    // later by the handler.
    Subscribe();
    TryJoin();
}

void LobbyStateUpdater::OnDisable() {
    if (Managers::IsQuitting() || !LobbyStateChannel::Instance()) return;
    LobbyStateChannel::Instance()->Leave();
    Unsubscribe();
}

}  // namespace zavik
