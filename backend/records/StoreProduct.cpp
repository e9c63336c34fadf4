/*
 * Builds a product record from seven keys of one JSON node, reading the ids, code name and
 * category as text and prices as integers.
 */
#include "backend/records/StoreProduct.h"

namespace zavik {

StoreProduct::StoreProduct(const engine::JsonNode& node)
    : Id(node["id"].AsText()),
      StoreSpecificId(node["store_specific_id"].AsText()),
      Codename(node["codename"].AsText()),
      Category(node["category"].AsText()),
      PriceCoins(node["price_coins"].AsInt()),
      PriceChips(node["price_chips"].AsInt()),
      PriceGems(node["price_gems"].AsInt()) {}

}  // namespace zavik
