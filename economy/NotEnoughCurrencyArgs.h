// The argument record of the not-enough-currency popups: the currency, the price asked, and a
// delay that travels with it.
#pragma once

#include "economy/records/VirtualCurrency.h"

namespace zavik {

struct NotEnoughCurrencyArgs {
    NotEnoughCurrencyArgs(VirtualCurrency currency, int price) : Currency(currency), Price(price) {}

    VirtualCurrency Currency;
    int Price;
    float Delay = 0;
};

}  // namespace zavik
