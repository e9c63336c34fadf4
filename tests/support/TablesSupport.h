// Helpers of the game-table tests and benchmarks: an in-memory store, a player that picks a legal
// move from its last snapshot (as the table controller's own checks would allow it) and sends it
// as a socket frame, and the check that a message on the wire shows a seat no card it may not see.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "rules/DeckHelper.h"
#include "rules/GameState.h"
#include "rules/ValidationHelper.h"
#include "rules/records/CommandDTO.h"
#include "server/tables/TableStore.h"

namespace zavik::test {

class MemoryTableStore final : public server::tables::TableStore {
public:
    std::map<int64_t, server::tables::TableRules> rooms;
    std::map<int64_t, server::tables::PlayerRow> users;
    std::set<std::pair<int64_t, int64_t>> reserved;  // room, user
    std::map<int64_t, int> ratingDiff, games, wins;

    std::optional<server::tables::TableRules> Room(int64_t id) override {
        auto it = rooms.find(id);
        if (it == rooms.end()) return std::nullopt;
        return it->second;
    }
    bool IsReserved(int64_t room, int64_t user) override { return reserved.contains({room, user}); }
    void Unreserve(int64_t room, int64_t user) override { reserved.erase({room, user}); }
    bool PasscodeOpens(int64_t, int64_t, const std::string& passcode) override { return passcode == "1234"; }
    std::optional<server::tables::PlayerRow> Player(int64_t user) override {
        auto it = users.find(user);
        if (it == users.end()) return std::nullopt;
        return it->second;
    }
    // Stakes held by room and user, as the database keeps them.
    std::map<std::pair<int64_t, int64_t>, std::pair<GameMode, int64_t>> stakes;
    std::set<std::pair<int64_t, int64_t>> kicked;  // room, user
    std::vector<int64_t> closed;                   // rooms, in the order they closed
    bool PayStake(int64_t room, int64_t user, GameMode mode, int64_t amount) override {
        if (stakes.contains({room, user})) return true;
        int64_t& balance = mode == GameMode::Rating ? users[user].Coins : users[user].Chips;
        if (balance < amount) return false;
        balance -= amount;
        stakes[{room, user}] = {mode, amount};
        return true;
    }
    void ReturnStake(int64_t room, int64_t user) override {
        auto it = stakes.find({room, user});
        if (it == stakes.end()) return;
        Credit(user, it->second.first, it->second.second);
        stakes.erase(it);
    }
    server::tables::GameResult SettleStake(int64_t room, int64_t user, GameMode mode, int64_t reward, int diff,
                                           bool win) override {
        stakes.erase({room, user});
        Credit(user, mode, reward);
        ratingDiff[user] += diff;
        games[user] += 1;
        wins[user] += win ? 1 : 0;
        return {mode == GameMode::Rating ? diff : 0, false};
    }
    void CloseRoom(int64_t room) override {
        for (auto it = stakes.begin(); it != stakes.end();) {
            if (it->first.first != room) {
                ++it;
                continue;
            }
            Credit(it->first.second, it->second.first, it->second.second);
            it = stakes.erase(it);
        }
        rooms[room].Phase = static_cast<int>(GamePhase::GameDone);
        closed.push_back(room);
    }
    int CloseAbandonedRooms() override { return 0; }
    void Kick(int64_t room, int64_t user) override { kicked.insert({room, user}); }
    bool IsKicked(int64_t room, int64_t user) override { return kicked.contains({room, user}); }
    void Credit(int64_t user, GameMode mode, int64_t amount) override {
        (mode == GameMode::Rating ? users[user].Coins : users[user].Chips) += amount;
    }
    void SetRoomPhase(int64_t room, int phase) override { rooms[room].Phase = phase; }
    std::map<std::string, server::tables::ChatItemRow> chat;
    std::map<int64_t, int64_t> gems;
    std::optional<server::tables::ChatItemRow> ChatItem(const std::string& codename) override {
        auto it = chat.find(codename);
        if (it == chat.end()) return std::nullopt;
        return it->second;
    }
    bool Pay(int64_t user, const std::string& currency, int64_t amount) override {
        int64_t& balance = currency == "coins"   ? users[user].Coins
                           : currency == "chips" ? users[user].Chips
                                                 : gems[user];
        if (balance < amount) return false;
        balance -= amount;
        return true;
    }
    // Gifts sent at the table; a gift costs `giftPrice` gems.
    std::vector<server::tables::GiftOrder> gifts;
    int64_t giftPrice = 10;
    server::tables::GiftAnswer SendGift(const server::tables::GiftOrder& order) override {
        if (gems[order.Sender] < giftPrice) return {false, "gems", "not enough gems"};
        gems[order.Sender] -= giftPrice;
        gifts.push_back(order);
        return {true, {}, {}};
    }
};

// A legal move of `seat` in the snapshot, if it has one: cover the first coverable card, else
// grab (defender); hit the first card that may go on the table, else pass (attackers).
struct ChosenMove {
    Command Kind = Command::unknown;
    std::string CardId;
    int Slot = 0;
};

inline std::optional<ChosenMove> ChooseMove(const CommandDTO& last, int seat) {
    if (last.GamePhase != GamePhase::Action) return std::nullopt;
    GameState s = GameState::CopyFromCommand(last);
    s.Position = seat;
    const std::vector<CardValue> hand = last.GetHand(seat);
    if (last.Defender == seat) {
        if (last.CardsGrabbed) return std::nullopt;
        for (const CardValue& card : hand)
            for (const CardValue& hit : last.Table)
                if (ValidationHelper::ValidateCover(s, card.Id, hit.TablePosition))
                    return ChosenMove{Command::cover, card.Id.str(), hit.TablePosition};
        if (ValidationHelper::ValidateGrab(s)) return ChosenMove{Command::grab, {}, 0};
        return std::nullopt;
    }
    for (const CardValue& card : hand)
        if (ValidationHelper::ValidateHit(s, card.Id)) return ChosenMove{Command::hit, card.Id.str(), 0};
    if (ValidationHelper::ValidatePass(s)) return ChosenMove{Command::pass, {}, 0};
    return std::nullopt;
}

// The socket frame of a move: its event and its payload.
inline std::pair<std::string, std::string> MoveFrame(const ChosenMove& move) {
    switch (move.Kind) {
        case Command::hit: return {"game:hit", R"({"card_id":")" + move.CardId + R"("})"};
        case Command::cover:
            return {"game:cover",
                    R"({"card_id":")" + move.CardId + R"(","table_position":")" + std::to_string(move.Slot) + R"("})"};
        case Command::grab: return {"game:grab", R"({"message":"hello"})"};
        case Command::pass: return {"game:pass", R"({"message":"hello"})"};
        default: return {};
    }
}

// Fails the test when a message made for `seat` shows a card of the deck or of another seat's
// hand, or names a card by its rank and suit. Returns how many hidden cards it looked at.
inline int ExpectNothingHidden(const engine::JsonNode& message, int seat, const std::string& where) {
    int hidden = 0;
    const engine::JsonNode& cards = message["cards"];
    for (int i = 0; i < cards.Count(); ++i) {
        const engine::JsonNode& c = cards[i];
        const int position = c["position"].AsInt();
        const bool mayNotSee =
            position == kPositionDeck || (position > kPositionHandBase && position != kPositionHandBase + seat);
        if (mayNotSee) {
            ++hidden;
            EXPECT_EQ(c["rank"].AsText(), "rank_I") << where << ": seat " << seat << " sees " << c.ToString();
            EXPECT_EQ(c["suit"].AsText(), "suit_I") << where << ": seat " << seat << " sees " << c.ToString();
        }
        EXPECT_EQ(c["id"].AsText().find("rank_"), std::string::npos) << where << ": an id names its card";
    }
    return hidden;
}

}  // namespace zavik::test
