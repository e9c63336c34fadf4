#pragma once
// Boosters the user owns: one entry, and the reply that lists them.
#include <string>
#include <vector>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"

namespace zavik {

class UserBooster {
public:
    UserBooster() = default;
    explicit UserBooster(const engine::JsonNode& node);

    int Active = 0;
    int Size = 0;
    DateTime EndDate{};
    std::string BoosterId;
};

class UserBoostersDTO {
public:
    UserBoostersDTO() = default;
    explicit UserBoostersDTO(std::string_view text);

    std::vector<UserBooster> List;
};

}  // namespace zavik
