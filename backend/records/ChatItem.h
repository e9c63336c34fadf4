#pragma once
// Table-chat items (phrases, smiles, animated gifts) and the tags that group them into tabs.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

class ChatItem {
public:
    // Items without a priority sort after every explicit one below this.
    static constexpr int kDefaultPriority = 100000;

    ChatItem() = default;
    explicit ChatItem(const engine::JsonNode& node);

    bool HasTag(std::string_view tag) const;

    std::string Codename;
    std::string Type;  // "phrase", "smile" or "gift"
    std::string Image;
    int Priority = kDefaultPriority;
    bool Hidden = false;
    int PriceCoins = 0;
    int PriceChips = 0;
    int PriceGems = 0;
    std::vector<std::string> Tags;
};

class ChatTag {
public:
    ChatTag() = default;
    explicit ChatTag(const engine::JsonNode& node);

    std::string Id;
    std::string Codename;
    std::string Icon;
    int Priority = 0;
    std::string Type;  // "smiles", "virtual_gifts" or "phrases"
    bool Hidden = false;
};

// Splits items into phrases, smiles and gifts (other types dropped), each by priority.
void SortChatItems(const engine::JsonNode& array, bool keepHidden, std::vector<ChatItem>& phrases,
                   std::vector<ChatItem>& smiles, std::vector<ChatItem>& gifts);

}  // namespace zavik
