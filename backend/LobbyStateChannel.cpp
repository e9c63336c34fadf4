/*
 * Follows the lobby statistics on their own topic and filters the states by application focus.
 * Join and Leave pair the socket subscription with the server-side membership, and OnMessage
 * raises a state only when IsNewMsgsAllowed agrees.
 */
#include "backend/LobbyStateChannel.h"

#include <string>

#include "backend/ChannelFrame.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"

namespace zavik {

void LobbyStateChannel::OnEnable() {
    Subscribe();
}

void LobbyStateChannel::OnDisable() {
    Unsubscribe();
}

void LobbyStateChannel::Subscribe() {
    SubscribeToSocket([this] { Join(); });
}

void LobbyStateChannel::Unsubscribe() {
    UnsubscribeFromSocket();
}

void LobbyStateChannel::Join() {
    if (Managers::IsQuitting()) return;
    WebSocketController* socket = Socket();
    if (!socket || !socket->IsConnectionOpen()) return;
    // Subscribing comes before the send so that the first state pushed after the join already
    // finds its handler.
    Subscribe();
    channel_frame::SendMessage(socket, kTopic, "phx_join", "hello");
}

void LobbyStateChannel::Leave() {
    if (Managers::IsQuitting()) return;
    WebSocketController* socket = Socket();
    if (!socket || !socket->IsConnectionOpen()) return;
    Unsubscribe();
    channel_frame::SendMessage(socket, kTopic, "lobby_state:leave", "bye");
}

bool LobbyStateChannel::IsNewMsgsAllowed() const {
    // With focus back at 50.0, a state at 50.6 is dropped and one at 51.0 passes. The initial
    // -20.0 lets states through from time 0, since 0 + 20 >= 1.
    return !_pause && engine::Time().timeAsDouble() - _pauseTime >= kFocusSettleTime;
}

void LobbyStateChannel::OnApplicationFocus(bool focused) {
    LoggerService::Log(std::string("LobbyStateChannel. OnApplicationFocus ") + (focused ? "True" : "False"));
    _pause = !focused;
    _pauseTime = engine::Time().timeAsDouble();
}

void LobbyStateChannel::OnMessage(const engine::JsonNode& frame) {
    if (!channel_frame::IsOnTopic(frame, kTopic) || frame["event"].AsText() != "lobby:state") return;
    // A state that comes too early is discarded, not kept for later.
    if (!IsNewMsgsAllowed()) return;
    if (LobbyStateReceived.SubscriberCount() == 0) return;
    LobbyStateReceived.Invoke(LobbyState(frame["payload"]));
}

}  // namespace zavik
