/*
 * Parses the hall-of-fame reply into two ranked lists of ratings and the ladder details.
 */
#include "backend/records/HallOfFameDTO.h"

namespace zavik {

namespace {
// Ranks follow from array order, so with firstRank 5 three elements get 5, 6 and 7, and
// DivisionRank is overwritten whatever the element held.
std::vector<UserRating> ReadPlaced(const engine::JsonNode& array, int firstRank) {
    std::vector<UserRating> out;
    for (int i = 0; i < array.Count(); ++i) {
        out.emplace_back(std::string_view(array[i].AsText()));
        out.back().DivisionRank = firstRank + i;
    }
    return out;
}
}  // namespace

HallOfFameDTO::HallOfFameDTO(std::string_view text) : _hall(engine::JsonNode::ParseOrEmpty(text)) {
    const int topFirst = _hall["top_first_rank"].AsInt();
    const int segmentFirst = _hall["segment_first_rank"].AsInt();
    Top = ReadPlaced(_hall["top"], topFirst);
    Segment = ReadPlaced(_hall["segment"], segmentFirst);
    LadderDetails = zavik::LadderDetails(_hall["ladder_details"]);
}

}  // namespace zavik
