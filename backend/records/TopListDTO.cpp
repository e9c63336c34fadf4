/*
 * Turns a top-list reply into records: the text is parsed once, its "data" member is split into
 * temporary tops and the ladder top, and both read their players through ReadRankedProfiles.
 */
#include "backend/records/TopListDTO.h"

#include "backend/records/RecordJson.h"

namespace zavik {

std::vector<UserRating> ReadRankedProfiles(const engine::JsonNode& array) {
    std::vector<UserRating> out;
    const int n = array.Count();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The string_view selects the constructor that parses text; the element node itself would
        // give an empty profile, since a string is not an object.
        out.emplace_back(std::string_view(array[i].AsText()));
        out.back().Rank = i + 1;
    }
    return out;
}

TemporaryTopDTO::TemporaryTopDTO(const engine::JsonNode& node)
    : StartedAt(recordjson::NullableDateOf(node["started_at"])),
      FinishedAt(recordjson::NullableDateOf(node["finished_at"])),
      Score(node["score"].AsInt()),
      Rank(node["rank"].AsInt()),
      Completed(node["completed"].AsBool()),
      UserList(ReadRankedProfiles(node["user_list"])) {
    for (const char* key : {"reward_1_id", "reward_2_id", "reward_3_id"}) {
        const std::string& id = node[key].AsText();
        // Ids of "0" are skipped, so an index here is not the reward's number: "5", "0", "7" gives
        // two entries, with "7" at index 1.
        if (id != "0") RewardIds.push_back(id);
    }
    const engine::JsonNode scores = node["score_list"];
    for (int i = 0; i < scores.Count(); ++i) ScoreList.push_back(scores[i].AsInt());
}

LadderTopDTO::LadderTopDTO(const engine::JsonNode& array) : UserList(ReadRankedProfiles(array)) {}

TopListDTO::TopListDTO(std::string_view text) {
    const engine::JsonNode data = engine::JsonNode::ParseOrEmpty(text)["data"];
    TemporaryTops = recordjson::ListOf<TemporaryTopDTO>(data["temporary_tops"]);
    LadderTop = LadderTopDTO(data["ladder_top"]);
}

}  // namespace zavik
