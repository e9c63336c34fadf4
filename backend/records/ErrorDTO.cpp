/*
 * Fills an error record from fixed defaults, a parsed node or the raw body text.
 */
#include "backend/records/ErrorDTO.h"

namespace zavik {

ErrorDTO::ErrorDTO() : Error("unknown"), Code(0), Reason("unknown") {}

ErrorDTO::ErrorDTO(const engine::JsonNode& node)
    : Error(node["error"].AsText()), Code(node["code"].AsInt()), Reason(node["reason"].AsText()) {}

ErrorDTO::ErrorDTO(std::string_view text) : Raw(text) {
    engine::JsonNode node = engine::JsonNode::Parse(text);
    // Returns before any member is read, so a body such as "[]" survives only in Raw, and -1 sets
    // it apart from the default record's 0.
    if (!node.IsObject()) {
        Error = "unknown error";
        Code = -1;
        Reason = "invalid json";
        return;
    }
    Error = node["error"].AsText();
    Code = node["code"].AsInt();
    Reason = node["reason"].AsText();
}

}  // namespace zavik
