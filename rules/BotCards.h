#pragma once
// What a bot looks at when it decides: the deciding seat's hand, the cards on the table and the
// uncovered hits, each in the order of the state's card list, as small fixed arrays of list
// indices. Collecting them touches each card once and allocates nothing.

#include "rules/CardList.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zavik {

class BotCards {
public:
    static constexpr std::size_t kMax = 64;

    struct Group {
        std::array<int, kMax> index{};
        std::size_t count = 0;
        void Add(int i) {
            if (count < kMax) index[count++] = i;
        }
        bool empty() const { return count == 0; }
        const int* begin() const { return index.data(); }
        const int* end() const { return index.data() + count; }
    };

    BotCards(const CardList& cards, int seat) : _cards(cards) {
        const auto cells = cards.Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const CardCell& c = cells[i];
            if (c.IsInHandOf(seat)) {
                hand.Add(static_cast<int>(i));
            } else if (c.IsOnTable()) {
                table.Add(static_cast<int>(i));
                if (c.Covered == CardList::kLinkNone && c.Cover == CardList::kLinkNone)
                    uncovered.Add(static_cast<int>(i));
            }
        }
    }

    const CardCell& Cell(int i) const { return _cards.Cell(static_cast<std::size_t>(i)); }

    bool Beats(int card, int other, CardSuit trump) const {
        const CardCell& a = Cell(card);
        const CardCell& b = Cell(other);
        return BeatsCard(a.Rank(), a.Suit(), b.Rank(), b.Suit(), trump);
    }

    int Weight(int card, int deckSize, CardSuit trump) const {
        const CardCell& a = Cell(card);
        return CardWeight(a.Rank(), a.Suit(), deckSize, trump);
    }

    // Whether some card of the group has the rank of `card`.
    bool RankIn(int card, const Group& group) const {
        const auto rank = Cell(card).RankValue;
        for (int i : group)
            if (Cell(i).RankValue == rank) return true;
        return false;
    }

    // Sorts a group weakest first: by rank, cards of the trump suit counted 20 higher. Stable,
    // so cards of equal strength keep the list order and seeded runs repeat exactly.
    void SortWeakestFirst(Group& group, CardSuit trump) const {
        std::stable_sort(group.index.begin(), group.index.begin() + group.count, [&](int a, int b) {
            return Key(a, trump) < Key(b, trump);
        });
    }

    int Key(int card, CardSuit trump) const {
        const CardCell& c = Cell(card);
        return c.RankValue + (c.Suit() == trump ? 20 : 0);
    }

    Group hand;
    Group table;
    Group uncovered;

private:
    const CardList& _cards;
};

}  // namespace zavik
