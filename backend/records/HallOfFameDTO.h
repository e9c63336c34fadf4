#pragma once
// The hall of fame: the top of the ladder, the user's own segment, and the ladder's leagues.
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/LeagueDetails.h"
#include "backend/records/UserRating.h"

namespace zavik {

class HallOfFameDTO {
public:
    HallOfFameDTO() = default;
    explicit HallOfFameDTO(std::string_view text);

    std::string ToString() const { return _hall.ToString(); }

    // DivisionRank of each entry is its place: the list's first rank plus its index.
    std::vector<UserRating> Top;
    std::vector<UserRating> Segment;
    zavik::LadderDetails LadderDetails;
    engine::JsonNode _hall;
};

}  // namespace zavik
