#pragma once
// A product with its prices in the three internal currencies.
#include <string>

#include "engine/json/Json.h"

namespace zavik {

class StoreProduct {
public:
    StoreProduct() = default;
    explicit StoreProduct(const engine::JsonNode& node);

    std::string Id;
    // Items sold for internal currency are looked up by passing their code name as this id.
    std::string StoreSpecificId;
    std::string Codename;
    std::string Category;
    int PriceCoins = 0;
    int PriceChips = 0;
    int PriceGems = 0;
};

}  // namespace zavik
