/*
 * Turns one player object of a snapshot into a seat record and back. Reading fills the gaps of
 * missing keys and keeps the source object; ToJson lays the current fields over a copy of it.
 * AvatarLocal, EmptyHandOrder and Bot take no part in either direction, so a round trip through
 * JSON resets them to their defaults.
 */
#include "rules/records/PlayerData.h"

namespace zavik {

PlayerData::PlayerData(const engine::JsonNode& node) : Source(node) {
    Id = node["id"].AsText();
    UserName = node["username"].AsText();
    Country = ScalarText(node["country"]).value_or("none");
    Avatar = node["avatar"].AsText();
    AvatarThumb = ScalarText(node["avatar_thumb"]).value_or("none");
    Chips = node["chips"].AsInt();
    Position = node["position"].AsInt();
    ControlledByBot = node.HasKey("controlled_by_bot") ? node["controlled_by_bot"].AsBool() : true;
    IsBot = node["is_bot"].AsBool();
    Confirm = node["confirm"].AsBool();
    Online = node["online"].AsBool();
    League = engine::EnumFromText(std::to_string(node["league"].AsInt()), kLeagueNames, zavik::League::newbie);
    Division = node.HasKey("division") ? node["division"].AsInt() : 1;
    AvatarFrameId = ScalarText(node["avatar_frame_id"]).value_or("-1");
}

// Shows the object as it was read: fields changed since then appear in ToJson, not here.
std::string PlayerData::ToString() const {
    return Source.Node().ToString();
}

engine::JsonNode PlayerData::ToJson() const {
    using engine::JsonNode;
    JsonNode o = Source.IsAbsent() || !Source.Node().IsObject() ? JsonNode::MakeObject() : Source.Node().Clone();
    SetTextMember(o, "id", Id);
    SetTextMember(o, "username", UserName);
    SetTextMember(o, "country", Country);
    SetTextMember(o, "avatar", Avatar);
    SetTextMember(o, "avatar_thumb", AvatarThumb);
    o.Set("chips", Chips);
    o.Set("position", Position);
    // Written even when false, because a missing key would read back as true.
    o.Set("controlled_by_bot", ControlledByBot);
    o.Set("is_bot", IsBot);
    o.Set("confirm", Confirm);
    o.Set("online", Online);
    o.Set("league", static_cast<int>(League));
    o.Set("division", Division);
    SetTextMember(o, "avatar_frame_id", AvatarFrameId);
    return o;
}

}  // namespace zavik
