/*
 * Reads private-chat messages from JSON: the list builds one message per array child, and a
 * message builds its gift only when the node carries one.
 */
#include "backend/records/PrivateChatMessageDTO.h"

#include "backend/records/RecordJson.h"

namespace zavik {

Gift::Gift(const engine::JsonNode& n)
    : Id(n["id"].AsText()),
      Codename(n["codename"].AsText()),
      Obtained(n["obtained"].AsBool()),
      RecipientId(n["recipient_id"].AsText()),
      SenderId(n["sender_id"].AsText()) {
    const std::string& category = n["category"].AsText();
    // The comparison is exact, so "Booster" or "2" finds no entry and Category keeps its initial
    // none.
    for (const auto& e : kServerProductCategoryNames)
        if (e.name == category) Category = e.value;
}

PrivateChatMessageDTO::PrivateChatMessageDTO(const engine::JsonNode& n)
    : SpeakerId(n["speaker"].AsText()),
      Message(n["message"].AsText()),
      InsertedAt(recordjson::DateOf(n["inserted_at"])) {
    if (!n["gift"].IsAbsent()) Gift = zavik::Gift(n["gift"]);
}

PrivateChatMessagesDTO::PrivateChatMessagesDTO(const engine::JsonNode& array)
    : Messages(recordjson::ListOf<PrivateChatMessageDTO>(array)) {}

}  // namespace zavik
