// What the not-enough-currency popup is opened with: the currency that is short, the price that
// could not be paid, and a delay before it shows.
#pragma once

#include "economy/records/VirtualCurrency.h"

namespace zavik {

struct NotEnoughCurrencyArgs {
    VirtualCurrency Currency = VirtualCurrency::coins;
    int Price = 0;
    float Delay = 0;

    bool operator==(const NotEnoughCurrencyArgs&) const = default;
};

}  // namespace zavik
