/*
 * Converts one reward line between JSON and fields, keeping the source object so that members
 * without a field survive a rewrite.
 */
#include "rules/records/ScoreDetail.h"

namespace zavik {

ScoreDetail::ScoreDetail(const engine::JsonNode& node) : SourceObject(node) {
    SourceX = node["sourcex"].AsText();
    Source = node["source"].AsText();
    // The key is spelled "raiting" here and in ToJson; the two must stay alike or the value is
    // lost on a round trip.
    Rating = node["raiting"].AsInt();
    Protected = node["protected"].AsBool();
    Promo = node["promo"].AsBool();
    Deflation = node["deflation"].AsBool();
    Coins = node["coins"].AsInt();
    Chips = node["chips"].AsInt();
}

engine::JsonNode ScoreDetail::ToJson() const {
    using engine::JsonNode;
    JsonNode o = SourceObject.Node().IsObject() ? SourceObject.Node().Clone() : JsonNode::MakeObject();
    SetTextMember(o, "sourcex", SourceX);
    SetTextMember(o, "source", Source);
    o.Set("raiting", Rating);
    o.Set("protected", Protected);
    o.Set("promo", Promo);
    o.Set("deflation", Deflation);
    o.Set("coins", Coins);
    o.Set("chips", Chips);
    return o;
}

}  // namespace zavik
