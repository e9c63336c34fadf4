#pragma once
// The catalogue reply: priced products, every kind of catalogue item, table-chat items and tags.
// Keeps the reply text as its text form, so the catalogue cache stores it unchanged.
#include <string>
#include <vector>

#include "backend/records/Achievement.h"
#include "backend/records/ChatItem.h"
#include "backend/records/ProductDescription.h"
#include "backend/records/StoreProduct.h"

namespace zavik {

class ServerProductList {
public:
    ServerProductList() = default;
    explicit ServerProductList(std::string text);

    const std::string& ToString() const { return _raw; }

    std::vector<StoreProduct> Products;
    std::vector<ProductDescription> CurrencyPackList;
    std::vector<ProductDescription> BoosterList;
    std::vector<ProductDescription> SkinList;
    std::vector<ProductDescription> CupList;
    std::vector<Achievement> AchievementList;
    // By priority; hidden gifts kept.
    std::vector<ProductDescription> ProfileGiftList;
    // Visible items only, each list by priority.
    std::vector<ChatItem> ChatPhrases;
    std::vector<ChatItem> ChatSmiles;
    std::vector<ChatItem> ChatGifts;
    std::vector<ChatTag> ChatTags;
    // Not read: the catalogue cache fills it on first use.
    std::vector<ProductDescription> FullList;
    std::string _raw;
};

}  // namespace zavik
