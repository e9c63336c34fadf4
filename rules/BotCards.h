#pragma once
// What a bot looks at when it decides: the deciding seat's hand and the uncovered hits, each in
// the order of the state's card list, as small fixed arrays of list indices, with the ranks in
// hand, on the table and among the uncovered hits as bit sets. Collecting them touches each card once and
// allocates nothing; the bots ask every question of a decision against these arrays.

#include "rules/CardList.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zavik {

class BotCards {
public:
    static constexpr std::size_t kMax = 64;

    struct Group {
        std::array<int, kMax> index;  // only the first `count` are set
        std::size_t count = 0;
        void Add(int i) {
            if (count < kMax) index[count++] = i;
        }
        bool empty() const { return count == 0; }
        const int* begin() const { return index.data(); }
        const int* end() const { return index.data() + count; }
    };

    // What an attacker looks at: the hand and the table's ranks; the uncovered hits and the
    // ranks in hand stay empty.
    struct AttackView {};

    BotCards(const CardList& cards, int seat, CardSuit trump) : _cells(cards.Cells().data()), _trump(trump) {
        Scan<true>(cards, seat);
    }
    BotCards(const CardList& cards, int seat, CardSuit trump, AttackView)
        : _cells(cards.Cells().data()), _trump(trump) {
        Scan<false>(cards, seat);
    }

    const CardCell& Cell(int i) const { return _cells[i]; }

    // Whether `card` beats `other`: a higher rank of the same suit, or a trump over a plain card.
    bool Beats(int card, int other) const {
        const CardCell& a = _cells[card];
        const CardCell& b = _cells[other];
        if (a.SuitValue == b.SuitValue) return a.RankValue > b.RankValue;
        return a.Suit() == _trump;
    }

    // The simple bot's strength band of a card; worked out once per card and decision.
    int Weight(int card, int deckSize) const {
        const auto i = static_cast<std::size_t>(card);
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (!(_weightKnown & bit)) {
            const CardCell& a = _cells[card];
            _weight[i] = static_cast<std::int8_t>(CardWeight(a.Rank(), a.Suit(), deckSize, _trump));
            _weightKnown |= bit;
        }
        return _weight[i];
    }

    bool RankOnTable(int card) const { return tableRanks >> _cells[card].RankValue & 1u; }
    bool RankUncovered(int card) const { return uncoveredRanks >> _cells[card].RankValue & 1u; }
    bool RankInHand(int card) const { return handRanks >> _cells[card].RankValue & 1u; }

    // Strength for sorting: the rank, cards of the trump suit counted 20 higher.
    int Key(int card) const {
        const CardCell& c = _cells[card];
        return c.RankValue + (c.Suit() == _trump ? 20 : 0);
    }

    // Sorts a group weakest first. Stable (insertion sort on a handful of cards), so cards of
    // equal strength keep the list order and seeded runs repeat exactly.
    void SortWeakestFirst(Group& group) const {
        // The keys are worked out once and move along with their cards.
        std::array<int, kMax> keys;
        for (std::size_t i = 0; i < group.count; ++i) keys[i] = Key(group.index[i]);
        for (std::size_t i = 1; i < group.count; ++i) {
            const int card = group.index[i];
            const int key = keys[i];
            std::size_t j = i;
            while (j > 0 && keys[j - 1] > key) {
                group.index[j] = group.index[j - 1];
                keys[j] = keys[j - 1];
                --j;
            }
            group.index[j] = card;
            keys[j] = key;
        }
    }

    Group hand;
    Group uncovered;
    std::size_t tableCount = 0;  // cards on the table
    std::uint32_t tableRanks = 0;
    std::uint32_t uncoveredRanks = 0;
    std::uint32_t handRanks = 0;

private:
    // kDefence: the uncovered hits and the ranks in hand are collected too.
    template <bool kDefence>
    void Scan(const CardList& cards, int seat) {
        if (cards.HasMasks()) {
            Collect<kDefence>(cards, seat);
            return;
        }
        const auto cells = cards.Cells();
        const int handPosition = kPositionHandBase + seat;
        const std::size_t n = cells.size() < kMax ? cells.size() : kMax;
        // Branch-free appends: every card is written to each list and kept only where it belongs,
        // which costs less than mispredicted branches over a shuffled deck. Counts and rank sets
        // live in locals so the stores into the lists cannot force them back to memory.
        std::size_t inHandCount = 0, onTableCount = 0, openCount = 0;
        std::uint32_t inHandRanks = 0, onTableRanks = 0, openRanks = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const CardCell& c = cells[i];
            const std::uint32_t inHand = c.Position == handPosition;
            const std::uint32_t onTable = c.Position == kPositionTable;
            static_assert(CardList::kLinkNone == 0, "an unlinked card has both links 0");
            const std::uint32_t open = onTable & ((c.Covered | c.Cover) == 0);
            const int index = static_cast<int>(i);
            hand.index[inHandCount] = index;
            inHandCount += inHand;
            onTableCount += onTable;
            if constexpr (kDefence) {
                uncovered.index[openCount] = index;
                openCount += open;
                openRanks |= open << c.RankValue;
                inHandRanks |= inHand << c.RankValue;
            }
            onTableRanks |= onTable << c.RankValue;
        }
        hand.count = inHandCount;
        tableCount = onTableCount;
        uncovered.count = openCount;
        handRanks = inHandRanks;
        tableRanks = onTableRanks;
        uncoveredRanks = openRanks;
    }

    // The same from the list's position bit sets: only the cards of the hand and of the table
    // are visited, in list order.
    template <bool kDefence>
    void Collect(const CardList& cards, int seat) {
        std::size_t inHandCount = 0, openCount = 0;
        std::uint32_t inHandRanks = 0, onTableRanks = 0, openRanks = 0;
        for (std::uint64_t bits = cards.MaskAt(kPositionHandBase + seat); bits != 0; bits &= bits - 1) {
            const int index = std::countr_zero(bits);
            hand.index[inHandCount++] = index;
            if constexpr (kDefence) inHandRanks |= 1u << _cells[index].RankValue;
        }
        const std::uint64_t table = cards.MaskAt(kPositionTable);
        for (std::uint64_t bits = table; bits != 0; bits &= bits - 1) {
            const int index = std::countr_zero(bits);
            const CardCell& c = _cells[index];
            onTableRanks |= 1u << c.RankValue;
            if constexpr (kDefence) {
                if ((c.Covered | c.Cover) == 0) {
                    uncovered.index[openCount++] = index;
                    openRanks |= 1u << c.RankValue;
                }
            }
        }
        hand.count = inHandCount;
        tableCount = static_cast<std::size_t>(cards.TableCount());  // the list's running count: no bit count
        uncovered.count = openCount;
        handRanks = inHandRanks;
        tableRanks = onTableRanks;
        uncoveredRanks = openRanks;
    }

    const CardCell* _cells;
    CardSuit _trump;
    mutable std::array<std::int8_t, kMax> _weight;  // valid where _weightKnown has the card's bit
    mutable std::uint64_t _weightKnown = 0;
    static_assert(kMax <= 64, "one bit per card index");
};

}  // namespace zavik
