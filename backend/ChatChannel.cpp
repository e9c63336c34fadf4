/*
 * Turns one open private chat into outbound socket frames, and turns the frames that come back
 * into typed static events. The shared state is _chatId: while it is empty, joining, sending,
 * leaving and receiving all do nothing, so Init has to run first. OnMessage checks the topic,
 * finds the reply kind and raises at most one event for a frame.
 */
#include "backend/ChatChannel.h"

#include "backend/ChannelFrame.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void ChatChannel::OnDestroy() {
    Unsubscribe();
}

void ChatChannel::Init(const std::string& chatId) {
    if (IsDuplicate()) return;
    // Another chat still open would keep its topic joined on the server: close it first.
    if (!_chatId.empty() && _chatId != chatId) Leave();
    // Set before Subscribe because the opening callback reads the id when it runs, not when it is
    // registered.
    _chatId = chatId;
    Subscribe();
}

void ChatChannel::Subscribe() {
    SubscribeToSocket([this] {
        if (!_chatId.empty()) Join();
    });
}

void ChatChannel::Unsubscribe() {
    UnsubscribeFromSocket();
}

void ChatChannel::Join() {
    if (_chatId.empty()) return;
    channel_frame::SendMessage(Socket(), Topic(), "phx_join", "hello");
}

void ChatChannel::SendTextMessage(const std::string& text) {
    if (_chatId.empty()) return;
    channel_frame::SendMessage(Socket(), Topic(), "chat:message", text);
}

// With no socket to send to, it returns early and keeps both the id and the subscription.
void ChatChannel::Leave() {
    if (Managers::IsQuitting() || _chatId.empty()) return;
    WebSocketController* socket = Socket();
    if (!socket) return;
    channel_frame::SendMessage(socket, Topic(), "chat:leave", "bye");
    // Cleared only after the frame is sent, since Topic() is built from it.
    _chatId.clear();
    Unsubscribe();
}

// A payload of {"response":{"reason":"unmatched topic"}} yields "unmatched topic"; a "type" beside
// "response" would win over it.
std::optional<std::string> ChatChannel::KindOf(const engine::JsonNode& payload) {
    if (payload.HasKey("type")) return payload["type"].AsText();
    if (payload.HasKey("response")) {
        const engine::JsonNode response = payload["response"];
        if (response.HasKey("type")) return response["type"].AsText();
        if (response.HasKey("reason")) return response["reason"].AsText();
    }
    return std::nullopt;
}

// Empty while quitting, without preferences or without a stored session; the relationship record
// is then built with an empty own id.
std::string ChatChannel::OwnUserId() {
    if (Managers::IsQuitting()) return {};
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences) return {};
    std::optional<DSession> session = preferences->Session();
    return session ? session->UserId : std::string();
}

void ChatChannel::OnMessage(const engine::JsonNode& frame) {
    if (_chatId.empty() || !frame.HasKey("topic") || frame["topic"].AsText().empty() || !frame.HasKey("payload"))
        return;
    const engine::JsonNode payload = frame["payload"];
    const std::optional<std::string> kind = KindOf(payload);
    // With _chatId "42" only "chat:42" passes, so late frames of a chat left earlier are dropped.
    if (!kind || frame["topic"].AsText() != Topic()) return;

    if (*kind == "message") {
        // The record is built only when somebody listens, which spares the parsing otherwise; the
        // branches below do the same.
        if (payload.HasKey("message") && MessageReceived.SubscriberCount() > 0)
            MessageReceived.Invoke(PrivateChatMessageDTO(payload["message"]));
    } else if (*kind == "messages") {
        if (payload.HasKey("messages") && MessagesReceived.SubscriberCount() > 0)
            MessagesReceived.Invoke(PrivateChatMessagesDTO(payload["messages"]));
    } else if (*kind == "relationship") {
        if (payload.HasKey("relationship") && RelationshipReceived.SubscriberCount() > 0)
            RelationshipReceived.Invoke(FriendRelationship(payload["relationship"], OwnUserId()));
    } else if (*kind == "messsages_hidden") {
        if (payload.HasKey("relationship") && MsgsDeletedReceived.SubscriberCount() > 0)
            MsgsDeletedReceived.Invoke(FriendRelationship(payload["relationship"], OwnUserId()));
    } else if (*kind == "gift_obtained") {
        if (payload.HasKey("gift") && GiftObtainedReceived.SubscriberCount() > 0)
            GiftObtainedReceived.Invoke(Gift(payload["gift"]));
    }
    // "error" and "unmatched topic" replies, and every other kind, are dropped.
}

}  // namespace zavik
