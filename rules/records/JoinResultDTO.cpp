/*
 * Reads the answer to a join request from JSON into plain fields, and writes those fields back
 * over a copy of the object they came from.
 */
#include "rules/records/JoinResultDTO.h"

namespace zavik {

JoinResultDTO::JoinResultDTO(const engine::JsonNode& node) : Source(node) {
    Success = node["success"].AsBool();
    Reason = node["reason"].AsNullableText();
    Code = node["code"].AsInt();
    // The number is looked up through its decimal text, so 1 becomes "1"; a missing key gives
    // Rating without a lookup.
    GameMode = node.HasKey("gamemode") ? engine::EnumFromText(std::to_string(node["gamemode"].AsInt()), kGameModeNames,
                                                              zavik::GameMode::Rating)
                                       : zavik::GameMode::Rating;
}

engine::JsonNode JoinResultDTO::ToJson() const {
    using engine::JsonNode;
    JsonNode o = Source.Node().IsObject() ? Source.Node().Clone() : JsonNode::MakeObject();
    o.Set("success", Success);
    if (Reason) SetTextMember(o, "reason", *Reason);
    o.Set("code", Code);
    o.Set("gamemode", static_cast<int>(GameMode));
    return o;
}

}  // namespace zavik
