// Framing shared by the lobby, lobby-statistics, room-list and private-chat channels: outbound
// frames in the member order topic, event, ref ("1"), payload, and the exact-topic test of an
// inbound frame. Replies are never matched to requests, so the ref is fixed.
#pragma once

#include <string>
#include <string_view>

#include "backend/WebSocketController.h"
#include "engine/json/Json.h"

namespace zavik::channel_frame {

// Sends {"topic","event","ref":"1","payload":{"message": text}}; the socket drops it while closed.
inline void SendMessage(WebSocketController* socket, std::string_view topic, std::string_view event,
                        std::string_view message) {
    if (!socket) return;
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("message", engine::JsonNode::MakeText(message));
    engine::JsonNode frame = engine::JsonNode::MakeObject();
    frame.Set("topic", engine::JsonNode::MakeText(topic));
    frame.Set("event", engine::JsonNode::MakeText(event));
    frame.Set("ref", "1");
    frame.Set("payload", payload);
    socket->Send(frame.ToString());
}

// True when the frame names its topic and that text equals `topic` exactly.
inline bool IsOnTopic(const engine::JsonNode& frame, std::string_view topic) {
    return frame.HasKey("topic") && frame["topic"].AsText() == topic;
}

}  // namespace zavik::channel_frame
