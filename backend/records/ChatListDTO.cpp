/*
 * Splits the chat-list reply into its three item lists and answers phrase lookups from them.
 */
#include "backend/records/ChatListDTO.h"

#include "backend/records/RecordTerms.h"

namespace zavik {

ChatListDTO::ChatListDTO(std::string text) : _raw(std::move(text)) {
    // Parses _raw because text has already been moved from.
    SortChatItems(engine::JsonNode::ParseOrEmpty(_raw)["data"], /*keepHidden=*/true, Phrases, Smiles, Gifts);
}

std::string ChatListDTO::GetLocalizedPhrase(std::string_view codename) const {
    for (const auto& p : Phrases)
        if (p.Codename == codename) return RecordTerms::GetFixed("Chat/" + std::string(codename));
    return "?";
}

}  // namespace zavik
