// The private-chat channel on the topic "chat:" plus a friendship's relationship id. The chat
// screen opens one chat at a time: Init with the relationship id, Join, SendTextMessage for each
// typed line, Leave when it hides. The server answers the join with the history and pushes new
// messages, changes of the relationship, hidden messages and obtained gifts; each becomes a
// record raised through a static event. Inbound frames are told apart by their reply kind.
//
// One chat at a time: Init leaves a different chat that is still open first, and subscribes the
// channel once however often it is called, so no message is ever delivered twice. The text of
// the chat is never written to a log line. The first instance in the scene wins.
#pragma once

#include "backend/SocketChannel.h"

#include <optional>
#include <string>

#include "backend/records/FriendRelationship.h"
#include "backend/records/PrivateChatMessageDTO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"

namespace zavik {

class WebSocketController;

class ChatChannel : public SocketChannel<ChatChannel> {
public:
    static const char* ClassName() { return "ChatChannel"; }
    static constexpr const char* kTopicPrefix = "chat:";

    static inline engine::Event<const PrivateChatMessageDTO&> MessageReceived;
    static inline engine::Event<const PrivateChatMessagesDTO&> MessagesReceived;
    static inline engine::Event<const FriendRelationship&> RelationshipReceived;
    static inline engine::Event<const FriendRelationship&> MsgsDeletedReceived;
    static inline engine::Event<const Gift&> GiftObtainedReceived;

    // Keeps the relationship id and subscribes to the socket's frames and openings.
    void Init(const std::string& chatId);
    // "phx_join" with {"message":"hello"} on the chat's topic; again at every socket opening.
    void Join();
    // "chat:message" with {"message": text}.
    void SendTextMessage(const std::string& text);
    // "chat:leave" with {"message":"bye"}, then forgets the chat and unsubscribes.
    void Leave();
    void Unsubscribe();

    const std::string& ChatId() const { return _chatId; }
    std::string Topic() const { return kTopicPrefix + _chatId; }
    bool IsSubscribed() const { return IsSubscribedToSocket(); }

    // The reply kind of a frame's payload: "type", else "response" "type", else "response"
    // "reason"; nothing when the payload has none of them.
    static std::optional<std::string> KindOf(const engine::JsonNode& payload);

protected:
    void OnDestroy() override;

private:
    void Subscribe();
    void OnMessage(const engine::JsonNode& frame) override;
    static std::string OwnUserId();

    std::string _chatId;
};

}  // namespace zavik
