/*
 * Reads table-chat items and tags from JSON and splits items into three lists. SortChatItems
 * builds each item through the ChatItem constructor, picks its list by Type and, once all are
 * placed, orders the lists by Priority.
 */
#include "backend/records/ChatItem.h"

#include <algorithm>

#include "backend/records/RecordJson.h"

namespace zavik {

ChatItem::ChatItem(const engine::JsonNode& node)
    : Codename(node["codename"].AsText()),
      Type(node["type"].AsText()),
      Image(node["image"].AsText()),
      Priority(recordjson::IntOr(node["priority"], kDefaultPriority)),
      Hidden(node["hidden"].AsBool()),
      PriceCoins(node["price_coins"].AsInt()),
      PriceChips(node["price_chips"].AsInt()),
      PriceGems(node["price_gems"].AsInt()) {
    const engine::JsonNode tags = node["tags"];
    for (int i = 0; i < tags.Count(); ++i) Tags.push_back(tags[i].AsText());
}

bool ChatItem::HasTag(std::string_view tag) const {
    return std::find(Tags.begin(), Tags.end(), tag) != Tags.end();
}

ChatTag::ChatTag(const engine::JsonNode& node)
    : Id(node["id"].AsText()),
      Codename(node["codename"].AsText()),
      Icon(node["icon"].AsText()),
      Priority(node["priority"].AsInt()),
      Type(node["type"].AsText()),
      Hidden(node["hidden"].AsBool()) {}

// Appends to the vectors without clearing them, so items already in a list stay and are sorted
// together with the new ones.
void SortChatItems(const engine::JsonNode& array, bool keepHidden, std::vector<ChatItem>& phrases,
                   std::vector<ChatItem>& smiles, std::vector<ChatItem>& gifts) {
    for (int i = 0; i < array.Count(); ++i) {
        ChatItem item(array[i]);
        if (item.Hidden && !keepHidden) continue;
        if (item.Type == "phrase")
            phrases.push_back(std::move(item));
        else if (item.Type == "smile")
            smiles.push_back(std::move(item));
        else if (item.Type == "gift")
            gifts.push_back(std::move(item));
    }
    auto byPriority = [](const ChatItem& a, const ChatItem& b) { return a.Priority < b.Priority; };
    // The stable sort keeps array order among equal priorities: items with 5, 100000 and 5 come
    // out as first, third, second.
    for (auto* list : {&phrases, &smiles, &gifts}) std::stable_sort(list->begin(), list->end(), byPriority);
}

}  // namespace zavik
