#pragma once
// One balance reply: the balance, its regeneration cap and rate, and the change the call made.
#include <string_view>

#include "engine/json/Json.h"

namespace zavik {

struct CurrencyDTO {
    CurrencyDTO() = default;
    explicit CurrencyDTO(std::string_view text);

    int Amount = 0;
    int Max = 0;
    int RefillRate = 0;  // units per hour
    int Diff = 0;        // the balance before the call was Amount - Diff
    int Refill = 0;      // ready to be collected
    float Seconds = 0;
    engine::JsonNode _node;
};

}  // namespace zavik
