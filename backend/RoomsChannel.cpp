#include "backend/RoomsChannel.h"

#include "backend/ChannelFrame.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Managers.h"

namespace zavik {

void RoomsChannel::OnDestroy()
{
    Unsubscribe();
}

void RoomsChannel::Subscribe()
{
    if (IsDuplicate())
        return;
    WebSocketController* socket = Socket();
    if (!socket)
        return;
    if (!_messageConnection.Connected())
        _messageConnection =
            socket->MessageReceived.Subscribe([this](const engine::JsonNode& frame) { OnMessage(frame); });
    if (!_openedConnection.Connected())
        _openedConnection = socket->ConnectionOpened.Subscribe([this] {
            if (_joined)
                SendJoin();
        });
}

void RoomsChannel::Unsubscribe()
{
    if (Managers::IsQuitting())
        return;
    _messageConnection.Disconnect();
    _openedConnection.Disconnect();
}

void RoomsChannel::Join()
{
    if (IsDuplicate())
        return;
    Subscribe();
    _joined = true;
    SendJoin();
}

void RoomsChannel::SendJoin()
{
    channel_frame::SendMessage(Socket(), kTopic, "phx_join", "hello");
}

void RoomsChannel::Leave()
{
    if (Managers::IsQuitting())
        return;
    WebSocketController* socket = Socket();
    if (!socket)
        return;
    Unsubscribe();
    _joined = false;
    channel_frame::SendMessage(socket, kTopic, "rooms:leave", "bye");
}

void RoomsChannel::OnMessage(const engine::JsonNode& frame)
{
    if (!channel_frame::IsOnTopic(frame, kTopic) || frame["event"].AsText() != "rooms:list")
        return;
    if (RoomListReceived.SubscriberCount() == 0)
        return;
    RoomListReceived.Invoke(SearchRoomsListDTO(frame["payload"]));
}

} // namespace zavik
