#pragma once
// The "chat/list" reply: the table-chat items, hidden ones included, by type and priority.
#include <string>
#include <vector>

#include "backend/records/ChatItem.h"

namespace zavik {

class ChatListDTO {
public:
    ChatListDTO() = default;
    explicit ChatListDTO(std::string text);

    // "Chat/<codename>" localised and fixed for right-to-left when it is a phrase; else "?".
    std::string GetLocalizedPhrase(std::string_view codename) const;
    const std::string& ToString() const { return _raw; }

    std::vector<ChatItem> Phrases;
    std::vector<ChatItem> Smiles;
    std::vector<ChatItem> Gifts;
    std::string _raw;
};

}  // namespace zavik
