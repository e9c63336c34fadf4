#pragma once
// The three virtual currencies: coins staked in rating games, chips staked in free rooms, gems.
// Travels as its number.

namespace zavik {

enum class VirtualCurrency { coins = 0, chips = 1, gems = 2 };

}  // namespace zavik
