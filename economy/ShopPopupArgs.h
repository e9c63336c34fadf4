// The argument record the store popup opens with: the currency whose page it shows first.
#pragma once

#include "economy/records/VirtualCurrency.h"

namespace zavik {

struct ShopPopupArgs {
    explicit ShopPopupArgs(VirtualCurrency currency) : Currency(currency) {}
    VirtualCurrency Currency;
};

}  // namespace zavik
