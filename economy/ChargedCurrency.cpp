/*
 * Tests the prices in a fixed order, so a product with gems 0, chips 200 and coins 500 is charged
 * 200 chips.
 */
#include "economy/ChargedCurrency.h"

#include "backend/records/StoreProduct.h"

namespace zavik {

std::optional<ChargedPrice> ChargedCurrency(const StoreProduct& product) {
    if (product.PriceGems > 0) return ChargedPrice{VirtualCurrency::gems, product.PriceGems};
    if (product.PriceChips > 0) return ChargedPrice{VirtualCurrency::chips, product.PriceChips};
    if (product.PriceCoins > 0) return ChargedPrice{VirtualCurrency::coins, product.PriceCoins};
    return std::nullopt;
}

}  // namespace zavik
