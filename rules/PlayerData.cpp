/*
 * Reads a seat from a player object and writes it back as one. The reader keeps the node in
 * Source, and ToJson starts from a copy of it, so members this record has no field for survive the
 * round trip.
 */
#include "rules/PlayerData.h"

namespace zavik {

PlayerData::PlayerData(const engine::JsonNode& node) : Source(node) {
    Id = node["id"].AsText();
    UserName = node["username"].AsText();
    Country = node.HasKey("country") ? node["country"].AsText() : "none";
    Avatar = node["avatar"].AsText();
    AvatarThumb = node.HasKey("avatar_thumb") ? node["avatar_thumb"].AsText() : "none";
    Chips = node["chips"].AsInt();
    Position = node["position"].AsInt();
    ControlledByBot = node.HasKey("controlled_by_bot") ? node["controlled_by_bot"].AsBool() : true;
    IsBot = node["is_bot"].AsBool();
    Confirm = node["confirm"].AsBool();
    Online = node["online"].AsBool();
    // The league is read as a number, turned into its digits and looked up in kLeagueNames, with
    // newbie as the fallback; 3 is searched for as "3".
    League = engine::EnumFromText(std::to_string(node["league"].AsInt()), kLeagueNames, zavik::League::newbie);
    Division = node.HasKey("division") ? node["division"].AsInt() : 1;
    AvatarFrameId = node.HasKey("avatar_frame_id") ? node["avatar_frame_id"].AsText() : "-1";
}

// Fields changed after reading don't show here; only ToJson carries them.
std::string PlayerData::ToString() const { return Source.Node().ToString(); }

engine::JsonNode PlayerData::ToJson() const {
    using engine::JsonNode;
    // Without a source object to copy, it starts empty and the fields below fill it.
    JsonNode o = Source.IsAbsent() || !Source.Node().IsObject() ? JsonNode::MakeObject() : Source.Node().Clone();
    o.Set("id", JsonNode::MakeText(Id));
    o.Set("username", JsonNode::MakeText(UserName));
    o.Set("country", JsonNode::MakeText(Country));
    o.Set("avatar", JsonNode::MakeText(Avatar));
    o.Set("avatar_thumb", JsonNode::MakeText(AvatarThumb));
    o.Set("chips", Chips);
    o.Set("position", Position);
    o.Set("controlled_by_bot", ControlledByBot);
    o.Set("is_bot", IsBot);
    o.Set("confirm", Confirm);
    o.Set("online", Online);
    o.Set("league", static_cast<int>(League));
    o.Set("division", Division);
    o.Set("avatar_frame_id", JsonNode::MakeText(AvatarFrameId));
    return o;
}

}  // namespace zavik
