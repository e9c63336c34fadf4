// The currency a catalogue product is charged in and its price: the first positive of the gem,
// chip and coin prices. Nothing when the product has no positive price.
#pragma once

#include <optional>

#include "economy/records/VirtualCurrency.h"

namespace zavik {

class StoreProduct;

struct ChargedPrice {
    VirtualCurrency Currency = VirtualCurrency::gems;
    int Price = 0;
};

std::optional<ChargedPrice> ChargedCurrency(const StoreProduct& product);

}  // namespace zavik
