/*
 * Fills the skin records from reply texts, where "data" is a list for the owned skins but a single
 * object for the current one.
 */
#include "table/records/UserSkinsDTO.h"

#include "backend/records/RecordJson.h"

namespace zavik {

UserSkin::UserSkin(const engine::JsonNode& n) : SkinId(n["skin_id"].AsText()), SeriesNum(n["series_num"].AsInt()) {}

UserSkinsDTO::UserSkinsDTO(std::string text) : _raw(std::move(text)) {
    // Parses _raw, since text is already moved from.
    List = recordjson::ListOf<UserSkin>(engine::JsonNode::ParseOrEmpty(_raw)["data"]);
}

UserCurrentSkin::UserCurrentSkin(std::string_view text) {
    const engine::JsonNode data = engine::JsonNode::ParseOrEmpty(text)["data"];
    UserId = data["user_id"].AsText();
    AvatarFrameId = data["avatar_frame_id"].AsText();
}

}  // namespace zavik
