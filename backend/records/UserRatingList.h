#pragma once
// Lists of profiles: a list node's "data" array, and the "data" array of a whole reply.
#include <string_view>
#include <vector>

#include "backend/records/UserRating.h"

namespace zavik {

class UserRatingList {
public:
    UserRatingList() = default;
    explicit UserRatingList(const engine::JsonNode& node);

    std::vector<UserRating> List;
};

class UsersList {
public:
    UsersList() = default;
    explicit UsersList(std::string_view text);

    std::vector<UserRating> Users;
};

}  // namespace zavik
