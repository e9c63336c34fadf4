/*
 * Parses the notification text once and fills the record from its members.
 */
#include "backend/records/NotificationData.h"

#include "backend/records/RecordJson.h"

namespace zavik {

NotificationData::NotificationData(std::string_view text) {
    using recordjson::TextOr;
    const engine::JsonNode n = engine::JsonNode::ParseOrEmpty(text);
    // Most texts read "none" when missing, so a missing value differs from the empty string of a
    // default-constructed record.
    Type = TextOr(n["type"], "none");
    Ref = n["ref"].AsInt();
    GameId = TextOr(n["game_id"], "none");
    Passcode = n["passcode"].AsText();
    RelationshipId = TextOr(n["relationship_id"], "none");
    SenderId = TextOr(n["sender_id"], "none");
    SenderUsername = TextOr(n["sender_username"], "none");
    SenderAvatar = TextOr(n["sender_avatar"], "none");
    SenderLeague = LeagueFromInt(n["sender_league"].AsInt());
    GiftCodename = TextOr(n["gift_codename"], "none");
    Count = n["count"].AsInt();
    Anon = n["anon"].AsInt() > 0;
    Private = n["private"].AsInt() > 0;
    CreatedAt = recordjson::DateOf(n["created_at"]);
    Message = TextOr(n["message"], "none");
}

}  // namespace zavik
