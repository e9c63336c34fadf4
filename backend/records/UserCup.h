#pragma once
// A cup the user owns, as the profile reply embeds it.
#include <string>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"

namespace zavik {

class UserCup {
public:
    UserCup() = default;
    explicit UserCup(const engine::JsonNode& node);

    std::string CupId;
    DateTime ObtainedAt{};
};

}  // namespace zavik
