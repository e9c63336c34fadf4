/*
 * Parses a balance reply into _node and copies its numbers into fields; changing a field later
 * does not alter _node.
 */
#include "backend/records/CurrencyDTO.h"

namespace zavik {

CurrencyDTO::CurrencyDTO(std::string_view text) : _node(engine::JsonNode::ParseOrEmpty(text)) {
    Amount = _node["amount"].AsInt();
    Max = _node["max"].AsInt();
    RefillRate = _node["refill_rate"].AsInt();
    Diff = _node["diff"].AsInt();
    Refill = _node["refill"].AsInt();
    Seconds = _node["seconds"].AsFloat();
}

}  // namespace zavik
