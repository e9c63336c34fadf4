/*
 * Parses the catalogue reply once and splits it by section into typed lists. Sections without a
 * sort here keep the reply's order, while profile gifts, chat items and tags are ordered by
 * priority.
 */
#include "backend/records/ServerProductList.h"

#include <algorithm>

#include "backend/records/RecordJson.h"

namespace zavik {

namespace {
// Does the work of ListOf for a type whose constructor also needs the category, which is the same
// for the whole array.
std::vector<ProductDescription> ReadItems(const engine::JsonNode& array, std::string_view category) {
    std::vector<ProductDescription> out;
    out.reserve(static_cast<std::size_t>(array.Count()));
    for (int i = 0; i < array.Count(); ++i) out.emplace_back(array[i], category);
    return out;
}
}  // namespace

ServerProductList::ServerProductList(std::string text) : _raw(std::move(text)) {
    const engine::JsonNode doc = engine::JsonNode::ParseOrEmpty(_raw);
    Products = recordjson::ListOf<StoreProduct>(doc["products"]);
    CurrencyPackList = ReadItems(doc["currency_pack"], "currency_pack");
    BoosterList = ReadItems(doc["booster"], "booster");
    SkinList = ReadItems(doc["skin"], "skin");
    CupList = ReadItems(doc["cup"], "cup");
    AchievementList = recordjson::ListOf<Achievement>(doc["achievement"]);
    // The section's name and the category differ here: items under "gift" are labelled
    // "profile_gift".
    ProfileGiftList = ReadItems(doc["gift"], "profile_gift");
    // Sorted in place and not through VisibleByPriority, which would drop the hidden gifts.
    std::stable_sort(ProfileGiftList.begin(), ProfileGiftList.end(),
                     [](const ProductDescription& a, const ProductDescription& b) { return a.Priority < b.Priority; });
    SortChatItems(doc["chat"], /*keepHidden=*/false, ChatPhrases, ChatSmiles, ChatGifts);
    ChatTags = recordjson::VisibleByPriority<ChatTag>(doc["chat_tags"]);
}

}  // namespace zavik
