/*
 * Converts one seat's result between JSON and fields, together with the reward lines nested in it.
 * Reading hands each entry of "detailing" to ScoreDetail, and writing asks each line for its own
 * object.
 */
#include "rules/records/PodiumElement.h"

namespace zavik {

PodiumElement::PodiumElement(const engine::JsonNode& node, int position) : Position(position), Source(node) {
    Place = node["place"].AsInt();
    RewardCoins = node["reward_coins"].AsInt();
    RewardChips = node["reward_chips"].AsInt();
    RatingDiff = node["rating_diff"].AsInt();
    IsGameProtected = node["protected"].AsBool();
    Promo = node["promo"].AsBool();
    Deflation = node["deflation"].AsBool();
    Protector = node["sourcex"].AsText();
    Win = node["win"].AsBool();
    const engine::JsonNode detailing = node["detailing"];
    // A missing or non-array "detailing" counts as zero lines, so the result simply has no
    // breakdown.
    const int n = detailing.IsArray() ? detailing.Count() : 0;
    Detailing.reserve(n);
    for (int i = 0; i < n; ++i) Detailing.emplace_back(detailing[i]);
}

engine::JsonNode PodiumElement::ToJson() const {
    using engine::JsonNode;
    // Position is not written: the caller has to store the object under the seat's key.
    JsonNode o = Source.Node().IsObject() ? Source.Node().Clone() : JsonNode::MakeObject();
    o.Set("place", Place);
    o.Set("reward_coins", RewardCoins);
    o.Set("reward_chips", RewardChips);
    o.Set("rating_diff", RatingDiff);
    o.Set("protected", IsGameProtected);
    o.Set("promo", Promo);
    o.Set("deflation", Deflation);
    SetTextMember(o, "sourcex", Protector);
    o.Set("win", Win);
    // Built afresh, so lines removed from Detailing do not survive from the cloned source.
    JsonNode detailing = JsonNode::MakeArray();
    for (const ScoreDetail& d : Detailing) detailing.Add(d.ToJson());
    o.Set("detailing", detailing);
    return o;
}

}  // namespace zavik
