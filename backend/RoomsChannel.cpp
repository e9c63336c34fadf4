/*
 * Asks the server for room-list pushes and hands them on as parsed lists, using the base class's
 * subscriptions and a joined flag that lets a socket opening send the join again.
 */
#include "backend/RoomsChannel.h"

#include "backend/ChannelFrame.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"

namespace zavik {

void RoomsChannel::OnDestroy() {
    Unsubscribe();
}

void RoomsChannel::Subscribe() {
    SubscribeToSocket([this] {
        if (_joined) SendJoin();
    });
}

void RoomsChannel::Unsubscribe() {
    UnsubscribeFromSocket();
}

void RoomsChannel::Join() {
    if (IsDuplicate()) return;
    Subscribe();
    // Set before sending: on a closed socket the frame is dropped, and the opening handler then
    // sends the join.
    _joined = true;
    SendJoin();
}

void RoomsChannel::SendJoin() {
    channel_frame::SendMessage(Socket(), kTopic, "phx_join", "hello");
}

void RoomsChannel::Leave() {
    if (Managers::IsQuitting()) return;
    WebSocketController* socket = Socket();
    if (!socket) return;
    Unsubscribe();
    _joined = false;
    channel_frame::SendMessage(socket, kTopic, "rooms:leave", "bye");
}

void RoomsChannel::OnMessage(const engine::JsonNode& frame) {
    if (!channel_frame::IsOnTopic(frame, kTopic) || frame["event"].AsText() != "rooms:list") return;
    // Without a listener the list is not parsed.
    if (RoomListReceived.SubscriberCount() == 0) return;
    RoomListReceived.Invoke(SearchRoomsListDTO(frame["payload"]));
}

}  // namespace zavik
