#pragma once
// What a bot remembers of the leads it has made in a match: the positions it led from since the
// last beaten round. Bots that decide the same way in the same position can otherwise pass the
// same cards round the table for ever once the deck is empty: every round is grabbed, nothing
// is discarded, and the play comes back to a lead made before. Told that a position has been
// led from before, a bot leads another card, so the play cannot repeat itself.
//
// The memory is forgotten at a match's first round and whenever a round has ended beaten (a
// position from before can never come back once cards are discarded), so it stays a handful of
// entries. One memory serves every seat of one match; two matches played at once need one each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zavik {

class GameState;

class BotLeadMemory {
public:
    // How many times `seat` has already led from this position (every card where it lies, the
    // three role seats and the seat in turn): 0 the first time. Counts this lead.
    int TimesLedBefore(const GameState& gameState, int seat);

    void Clear();

private:
    // Lists longer than any deck are not remembered (every lead counts as a first).
    static constexpr std::size_t kMaxCards = 59;
    // A position is the place of every card and the seats (attacker, defender, second attacker,
    // seat in turn, leading seat, a byte each). While every card lies in the deck, under it, on
    // the table, in the discard pile or in a hand, the card places are the list's bit sets of
    // those places, read without a walk over the cards; otherwise they are the cards' places one
    // by one. The last word tells which form a key has, so keys of the two forms never match.
    static constexpr std::size_t kHandSets = 10;  // GameHelper::kMaxSeats
    static constexpr std::size_t kKeyWords = 4 + kHandSets + 2;
    using Key = std::array<std::uint64_t, kKeyWords>;
    static_assert(kMaxCards + 8 <= (kKeyWords - 1) * sizeof(std::uint64_t), "card places fit before the form word");
    static Key MakeKey(const GameState& gameState, int seat);
    struct Lead {
        Key key;
        int times = 0;
    };
    std::vector<Lead> _leads;
    int _muckCount = -1;  // discarded cards when _leads was last valid
};

}  // namespace zavik
