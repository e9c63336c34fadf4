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
    using Key = std::array<std::uint8_t, kMaxCards + 5>;
    struct Lead {
        Key key;
        int times = 0;
    };
    std::vector<Lead> _leads;
    int _muckCount = -1;  // discarded cards when _leads was last valid
};

}  // namespace zavik
