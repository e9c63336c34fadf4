#pragma once
// The stakes paid into a match pot, one item per stake in the order paid.

#include <string>
#include <vector>

namespace engine {
class JsonNode;
}

namespace zavik {

struct BankHistoryItem {
    std::string PlayerId;  // "player_id"
    std::string Username;  // "username"
    int CoinsAmount = 0;   // "coins_amount"
    int ChipsAmount = 0;   // "chips_amount"
    bool InGame = false;   // "in_game"

    BankHistoryItem() = default;
    explicit BankHistoryItem(const engine::JsonNode& node);
    engine::JsonNode ToJson() const;

    bool operator==(const BankHistoryItem&) const = default;
};

struct BankHistory {
    std::vector<BankHistoryItem> Items;

    BankHistory() = default;
    // One item per array element, in order; no items when the node is no array.
    explicit BankHistory(const engine::JsonNode& array);

    int CoinsBank() const;
    int ChipsBank() const;
    engine::JsonNode ToJson() const;

    bool operator==(const BankHistory&) const = default;
};

}  // namespace zavik
