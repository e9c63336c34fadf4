/*
 * Reads rating snapshots in the reply's order and derives each one's win share; the adapted
 * history is a filtered, sorted copy that leaves the stored list untouched.
 */
#include "backend/records/RatingHistory.h"

#include <algorithm>

#include "backend/records/RecordJson.h"

namespace zavik {

RatingSnapshot::RatingSnapshot(const engine::JsonNode& node)
    : Rating(node["rating"].AsInt()),
      WinCount(node["win_count"].AsInt()),
      LooseCount(node["loose_count"].AsInt()),
      InsertedAt(recordjson::DateOf(node["inserted_at"])) {
    // 3 wins and 1 loss give 0.75. The casts avoid integer division, which would truncate the
    // share and be undefined without games.
    Power = static_cast<float>(WinCount) / (static_cast<float>(WinCount) + static_cast<float>(LooseCount));
}

RatingHistory::RatingHistory(std::string_view text) : _node(engine::JsonNode::ParseOrEmpty(text)) {
    RatingSnapshots = recordjson::ListOf<RatingSnapshot>(_node["data"]);
}

std::vector<RatingSnapshot> RatingHistory::GetAdaptedHistory() const {
    std::vector<RatingSnapshot> out;
    for (const auto& s : RatingSnapshots)
        if (s.WinCount != 0 || s.LooseCount != 0) out.push_back(s);
    std::stable_sort(out.begin(), out.end(),
                     [](const RatingSnapshot& a, const RatingSnapshot& b) { return a.InsertedAt < b.InsertedAt; });
    return out;
}

}  // namespace zavik
