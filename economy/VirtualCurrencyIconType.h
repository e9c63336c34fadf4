// The three looks of a currency picture.
#pragma once

namespace zavik {

enum class VirtualCurrencyIconType { original = 0, shadow = 1, glow = 2 };

}  // namespace zavik
