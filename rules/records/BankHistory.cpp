/*
 * Turns pot stakes from JSON into records and back, and totals them per currency. The item
 * constructor and its ToJson spell the same five keys separately, so a key changed in one must
 * change in the other.
 */
#include "rules/records/BankHistory.h"

#include "engine/json/Json.h"
#include "rules/records/SourceJson.h"

namespace zavik {

BankHistoryItem::BankHistoryItem(const engine::JsonNode& node) {
    PlayerId = node["player_id"].AsText();
    Username = node["username"].AsText();
    CoinsAmount = node["coins_amount"].AsInt();
    ChipsAmount = node["chips_amount"].AsInt();
    InGame = node["in_game"].AsBool();
}

engine::JsonNode BankHistoryItem::ToJson() const {
    using engine::JsonNode;
    JsonNode o = JsonNode::MakeObject();
    SetTextMember(o, "player_id", PlayerId);
    SetTextMember(o, "username", Username);
    o.Set("coins_amount", CoinsAmount);
    o.Set("chips_amount", ChipsAmount);
    o.Set("in_game", InGame);
    return o;
}

BankHistory::BankHistory(const engine::JsonNode& array) {
    const int n = array.IsArray() ? array.Count() : 0;
    Items.reserve(n);
    for (int i = 0; i < n; ++i) Items.emplace_back(array[i]);
}

// Stakes count whatever their InGame flag: 50 in game and 30 out of it give 80. An empty history
// gives 0.
int BankHistory::CoinsBank() const {
    int sum = 0;
    for (const BankHistoryItem& item : Items) sum += item.CoinsAmount;
    return sum;
}

int BankHistory::ChipsBank() const {
    int sum = 0;
    for (const BankHistoryItem& item : Items) sum += item.ChipsAmount;
    return sum;
}

engine::JsonNode BankHistory::ToJson() const {
    engine::JsonNode a = engine::JsonNode::MakeArray();
    for (const BankHistoryItem& item : Items) a.Add(item.ToJson());
    return a;
}

}  // namespace zavik
