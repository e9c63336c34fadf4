#include "rules/BotLeadMemory.h"

#include "rules/GameState.h"

#include <cstring>

namespace zavik {

void BotLeadMemory::Clear() {
    _leads.clear();
    _muckCount = -1;
}

BotLeadMemory::Key BotLeadMemory::MakeKey(const GameState& gameState, int seat) {
    const CardList& list = gameState.Cards;
    auto byte = [](int value, int shift) { return std::uint64_t{static_cast<std::uint8_t>(value)} << shift; };
    const std::uint64_t seats = byte(gameState.Attacker, 32) | byte(gameState.Defender, 24) |
                                byte(gameState.SecondAttacker, 16) | byte(gameState.CurrentAttacker, 8) | byte(seat, 0);
    Key key{};
    key[kKeyWords - 2] = seats;

    // The bit sets form: the places 0 to 3 and the hands of seats 1 to kHandSets, when they hold
    // every card of the list.
    if (list.HasMasks()) {
        int counted = 0;
        for (int position = kPositionDeck; position <= kPositionMuck; ++position) {
            key[static_cast<std::size_t>(position)] = list.MaskAt(position);
            counted += list.CountAt(position);
        }
        for (std::size_t hand = 1; hand <= kHandSets; ++hand) {
            const int position = kPositionHandBase + static_cast<int>(hand);
            key[3 + hand] = list.MaskAt(position);
            counted += list.CountAt(position);
        }
        if (counted == static_cast<int>(list.size())) return key;
    }

    // The card-by-card form: each card's place as a byte, in list order.
    key.fill(0);
    key[kKeyWords - 2] = seats;
    key[kKeyWords - 1] = 1;
    std::array<std::uint8_t, kMaxCards> places{};
    const auto cells = list.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) places[i] = static_cast<std::uint8_t>(cells[i].Position);
    std::memcpy(key.data(), places.data(), places.size());
    return key;
}

int BotLeadMemory::TimesLedBefore(const GameState& gameState, int seat) {
    const CardList& list = gameState.Cards;
    const int muck = list.CountAt(kPositionMuck);
    // A beaten round discards cards for good, and a new match starts from nothing: no position
    // remembered before either can come back.
    if (gameState.FirstDraw || muck != _muckCount) {
        _leads.clear();
        _muckCount = muck;
    }
    if (list.size() > kMaxCards) return 0;

    const Key key = MakeKey(gameState, seat);
    for (Lead& lead : _leads)
        if (lead.key == key) return ++lead.times;
    _leads.push_back({key, 0});
    return 0;
}

}  // namespace zavik
