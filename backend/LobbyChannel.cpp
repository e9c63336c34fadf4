/*
 * Sends the lobby's requests over the socket and turns the frames that come back into records.
 * OnEnable gives Join to the socket subscription as the handler for an opening; incoming frames
 * reach OnMessage, which picks a static event by the frame's event name. No request waits for its
 * answer, which arrives later as an ordinary frame.
 */
#include "backend/LobbyChannel.h"

#include <string>

#include "backend/ChannelFrame.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

// Builds the notification from the text of "notification_data", as push messages are read, and
// raises it; nothing is built without a subscriber.
void RaiseNotification(engine::Event<const NotificationData&>& event, const engine::JsonNode& payload) {
    if (event.SubscriberCount() == 0) return;
    event.Invoke(NotificationData(payload["notification_data"].ToString()));
}

// Record is deduced from the event, so the event passed in decides how the node is parsed. The
// record is a temporary: a handler that needs it after Invoke has to copy it.
template <class Record>
void Raise(engine::Event<const Record&>& event, const engine::JsonNode& node) {
    if (event.SubscriberCount() == 0) return;
    event.Invoke(Record(node));
}

}  // namespace

void LobbyChannel::OnEnable() {
    SubscribeToSocket([this] { Join(); });
}

void LobbyChannel::OnDisable() {
    UnsubscribeFromSocket();
}

void LobbyChannel::Join() {
    channel_frame::SendMessage(Socket(), kTopic, "phx_join", "hello");
}

void LobbyChannel::UpdateGamesList() {
    channel_frame::SendMessage(Socket(), kTopic, "games:list", "aloha");
}

void LobbyChannel::UpdateLobbyState() {
    channel_frame::SendMessage(Socket(), kTopic, "lobby:state", "aloha");
}

void LobbyChannel::Leave() {
    channel_frame::SendMessage(Socket(), kTopic, "lobby:leave", "bye");
}

void LobbyChannel::OnMessage(const engine::JsonNode& frame) {
    // The topic has to be checked before the event name, because names repeat between channels:
    // "lobby:state" also arrives on "lobby_state", where LobbyStateChannel handles it.
    if (!channel_frame::IsOnTopic(frame, kTopic)) return;
    const std::string& event = frame["event"].AsText();
    if (event.empty()) return;
    const engine::JsonNode payload = frame["payload"];
    // The node handed on differs by event: "games:join" passes only payload["game"], while
    // "lobby:state" passes the whole payload. An unlisted name is dropped silently.
    if (event == "games:list")
        Raise(CurrentGamesReceived, payload["games"]);
    else if (event == "games:join")
        Raise(JoinGameReceived, payload["game"]);
    else if (event == "games:leave")
        Raise(LeaveGameReceived, payload["game"]);
    else if (event == "lobby:state")
        Raise(LobbyStateReceived, payload);
    else if (event == "presence_diff")
        Raise(PresenceDiffReceived, payload);
    else if (event == "notification:invite")
        RaiseNotification(InviteReceived, payload);
    else if (event == "notification:friend_request")
        RaiseNotification(FriendRequestReceived, payload);
    else if (event == "notification:friend_request_accepted")
        RaiseNotification(FriendRequestAcceptedReceived, payload);
    else if (event == "notification:profile_gift")
        RaiseNotification(ProfileGiftReceived, payload);
    else if (event == "notification:currency_gift")
        RaiseNotification(CurrencyGiftReceived, payload);
    else if (event == "notification:new_message")
        RaiseNotification(NewMessageReceived, payload);
}

}  // namespace zavik
