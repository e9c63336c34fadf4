#pragma once
// Every card of a match in one list, in the compact form the rules work on: each card is a small
// cell of integers, and the card ids (and the texts of the cover links) are kept once in the
// list's id table, so shuffling, dealing and every rules query touch a few bytes per card and
// never allocate. The list keeps running counts of the cards at each position and of the hits
// and uncovered hits on the table, so the questions the rules ask after every move are answered
// without a walk over the cards.
//
// Seen from outside it is a list of CardValue records: reading an element yields a copy, and a
// changed card is written back with Set. The offline deck's ids (rank_A_suit_S ...) live in one
// shared read-only table; any other id read from a message goes into the list's own table, so a
// copy of a list owns everything it holds.
//
// Cells change only through the list's setters, which keep the counts true.

#include "rules/records/CardValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zavik {

// Wide enough that no message can hold more distinct ids than it can number.
using CardIdIndex = std::uint32_t;

namespace detail {
// Index 0 "0", 1 "", then the 52 offline ids rank by rank (2 to ace), suits 1 to 4 within a rank.
inline constexpr std::array<std::string_view, 54> kSharedCardIds = {
    "0",
    "",
    "rank_2_suit_H",
    "rank_2_suit_D",
    "rank_2_suit_C",
    "rank_2_suit_S",
    "rank_3_suit_H",
    "rank_3_suit_D",
    "rank_3_suit_C",
    "rank_3_suit_S",
    "rank_4_suit_H",
    "rank_4_suit_D",
    "rank_4_suit_C",
    "rank_4_suit_S",
    "rank_5_suit_H",
    "rank_5_suit_D",
    "rank_5_suit_C",
    "rank_5_suit_S",
    "rank_6_suit_H",
    "rank_6_suit_D",
    "rank_6_suit_C",
    "rank_6_suit_S",
    "rank_7_suit_H",
    "rank_7_suit_D",
    "rank_7_suit_C",
    "rank_7_suit_S",
    "rank_8_suit_H",
    "rank_8_suit_D",
    "rank_8_suit_C",
    "rank_8_suit_S",
    "rank_9_suit_H",
    "rank_9_suit_D",
    "rank_9_suit_C",
    "rank_9_suit_S",
    "rank_10_suit_H",
    "rank_10_suit_D",
    "rank_10_suit_C",
    "rank_10_suit_S",
    "rank_J_suit_H",
    "rank_J_suit_D",
    "rank_J_suit_C",
    "rank_J_suit_S",
    "rank_Q_suit_H",
    "rank_Q_suit_D",
    "rank_Q_suit_C",
    "rank_Q_suit_S",
    "rank_K_suit_H",
    "rank_K_suit_D",
    "rank_K_suit_C",
    "rank_K_suit_S",
    "rank_A_suit_H",
    "rank_A_suit_D",
    "rank_A_suit_C",
    "rank_A_suit_S",
};

// The same texts as ready-made card-id texts, to copy into records.
const std::array<CardIdText, 54>& SharedCardIdTexts();
}  // namespace detail

// A card as the list holds it.
struct CardCell {
    std::int32_t Position = 0;
    std::int32_t TablePosition = 0;
    CardIdIndex Id = 0;
    CardIdIndex Covered = 0;  // the link CoveredCardId; CardList::kLinkNone for "0"
    CardIdIndex Cover = 0;    // the link CoverCardId
    std::uint8_t RankValue = 0;
    std::uint8_t SuitValue = 0;
    std::uint8_t Flags = 0;
    std::uint8_t Unused = 0;  // fills the last byte: equal cells have equal bytes

    static constexpr std::uint8_t kFilled = 1;
    static constexpr std::uint8_t kWasShown = 2;
    static constexpr std::uint8_t kMark = 4;

    CardRank Rank() const { return static_cast<CardRank>(RankValue); }
    CardSuit Suit() const { return static_cast<CardSuit>(SuitValue); }
    bool Filled() const { return Flags & kFilled; }
    bool WasShown() const { return Flags & kWasShown; }
    bool Mark() const { return Flags & kMark; }
    bool IsOnTable() const { return Position == kPositionTable; }
    bool IsInHand() const { return Position > kPositionHandBase; }
    bool IsInHandOf(int seat) const { return Position == kPositionHandBase + seat; }

    bool operator==(const CardCell&) const = default;
};

class CardList {
public:
    // Id-table indices with a fixed meaning.
    static constexpr CardIdIndex kLinkNone = 0;   // the text "0"
    static constexpr CardIdIndex kEmptyText = 1;  // the empty text (a link or id never read)
    static constexpr CardIdIndex kFirstStandard = 2;
    static constexpr CardIdIndex kStandardCount = 52;
    static constexpr CardIdIndex kFirstExtra = kFirstStandard + kStandardCount;
    static constexpr CardIdIndex kUnknownId = 0xFFFFFFFFu;  // a text this list does not hold

    // The shared id of an offline card: rank member name + "_" + suit member name.
    static CardIdIndex StandardId(CardRank rank, CardSuit suit);

    CardList() = default;
    explicit CardList(const std::vector<CardValue>& cards);

    std::size_t size() const { return _cells.size(); }
    bool empty() const { return _cells.empty(); }
    void clear();
    void reserve(std::size_t n) { _cells.reserve(n); }

    // Record view.
    CardValue operator[](std::size_t index) const { return Get(index); }
    CardValue Get(std::size_t index) const;
    void Set(std::size_t index, const CardValue& card);
    void Add(const CardValue& card);
    void push_back(const CardValue& card) { Add(card); }
    std::vector<CardValue> ToVector() const;

    // Cell view.
    const CardCell& Cell(std::size_t index) const { return _cells[index]; }
    std::span<const CardCell> Cells() const { return _cells; }
    // Adds an offline card: a deck card with links "0" and no flags.
    void AddStandard(CardRank rank, CardSuit suit);

    void SetPosition(std::size_t index, int position) {
        CardCell& c = _cells[index];
        Unaccount(c, index);
        c.Position = position;
        Account(c, index);
    }
    void SetTablePosition(std::size_t index, int tablePosition) { _cells[index].TablePosition = tablePosition; }
    void SetCovered(std::size_t index, CardIdIndex link) {
        CardCell& c = _cells[index];
        Unaccount(c, index);
        c.Covered = link;
        Account(c, index);
    }
    void SetCover(std::size_t index, CardIdIndex link) {
        CardCell& c = _cells[index];
        Unaccount(c, index);
        c.Cover = link;
        Account(c, index);
    }
    // Position, slot and both links in one step (the counts updated once): what moving a card
    // onto or off the table changes.
    void SetPlace(std::size_t index, int position, int tablePosition, CardIdIndex covered, CardIdIndex cover) {
        CardCell& c = _cells[index];
        Unaccount(c, index);
        c.Position = position;
        c.TablePosition = tablePosition;
        c.Covered = covered;
        c.Cover = cover;
        Account(c, index);
    }
    void SetFace(std::size_t index, CardRank rank, CardSuit suit) {
        _cells[index].RankValue = static_cast<std::uint8_t>(rank);
        _cells[index].SuitValue = static_cast<std::uint8_t>(suit);
    }
    void SetFlag(std::size_t index, std::uint8_t flag, bool value) {
        if (value)
            _cells[index].Flags |= flag;
        else
            _cells[index].Flags &= static_cast<std::uint8_t>(~flag);
    }
    // Clears a flag (kFilled, kWasShown, kMark) on every card.
    void ClearFlagOfAll(std::uint8_t flag) {
        for (CardCell& c : _cells) c.Flags &= static_cast<std::uint8_t>(~flag);
    }
    void SetFilled(std::size_t index, bool value) { SetFlag(index, CardCell::kFilled, value); }
    void SetWasShown(std::size_t index, bool value) { SetFlag(index, CardCell::kWasShown, value); }
    void SetMark(std::size_t index, bool value) { SetFlag(index, CardCell::kMark, value); }
    void Swap(std::size_t a, std::size_t b) {
        CardCell& x = _cells[a];
        CardCell& y = _cells[b];
        if (x.Position != y.Position) {
            MaskMove(a, x.Position, y.Position);
            MaskMove(b, y.Position, x.Position);
        }
        std::swap(x, y);
    }
    // Every card back into the deck: no slot, no links, Filled and WasShown cleared.
    void ResetToDeck();

    // Ids. A view of an id read from a message stays valid until the list takes a new id (Add or
    // Set of a card with an id or link it did not hold) or is cleared; offline ids never move.
    std::string_view IdText(CardIdIndex id) const { return IdValue(id).view(); }
    // The same text, ready to copy into a record.
    const CardIdText& IdValue(CardIdIndex id) const { return id < kFirstExtra ? _shared[id] : ExtraIdValue(id); }
    std::string_view IdOf(std::size_t index) const { return IdText(_cells[index].Id); }
    // The table index of a text, or kUnknownId when this list holds no such text.
    CardIdIndex FindIdIndex(std::string_view text) const;
    // The table index of a text, adding it to the list's own table when needed.
    CardIdIndex Intern(std::string_view text);
    // The list index of the first card with that id; -1 when none.
    int IndexOf(CardIdIndex id) const;
    int IndexOfId(std::string_view id) const;

    // Running counts.
    int CountAt(int position) const {
        return position >= 0 && position < kCountedPositions ? _countAt[position] : CountByWalk(position);
    }
    int HandCount(int seat) const { return CountAt(kPositionHandBase + seat); }
    int TableCount() const { return _countAt[kPositionTable]; }
    int HitCount() const { return _hits; }             // hits on the table (occupied slots)
    int UncoveredCount() const { return _uncovered; }  // hits on the table still to be beaten
    int InHandsCount() const { return _inHands; }      // cards at any position above 10

    // The list indices of the cards at a position, as a bit set (bit i: card i), for lists of
    // at most kMaskedCards cards and positions 0 to 31; HasMasks() tells whether they are kept.
    static constexpr std::size_t kMaskedCards = 64;
    bool HasMasks() const { return _cells.size() <= kMaskedCards; }
    // Whether any id or link of the list is a text of its own table (not an offline id).
    bool HasOwnIds() const { return !_extraIds.empty(); }
    std::uint64_t MaskAt(int position) const {
        return position >= 0 && position < kCountedPositions ? _maskAt[position] : 0;
    }

    // The two lists hold the same cards, in the same order, as records.
    bool operator==(const CardList& other) const;

    // Iteration over records (copies).
    class const_iterator {
    public:
        using value_type = CardValue;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const CardList* list, std::size_t index) : _list(list), _index(index) {}
        CardValue operator*() const { return _list->Get(_index); }
        const_iterator& operator++() {
            ++_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++_index;
            return old;
        }
        bool operator==(const const_iterator& o) const { return _index == o._index; }

    private:
        const CardList* _list = nullptr;
        std::size_t _index = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _cells.size()}; }

private:
    static constexpr int kCountedPositions = 32;
    static bool IsHit(const CardCell& c) { return c.Position == kPositionTable && c.Covered == kLinkNone; }
    static bool Counted(int position) { return position >= 0 && position < kCountedPositions; }
    void MaskMove(std::size_t index, int from, int to) {
        if (index >= kMaskedCards) return;
        const std::uint64_t bit = std::uint64_t{1} << index;
        if (Counted(from)) _maskAt[from] &= ~bit;
        if (Counted(to)) _maskAt[to] |= bit;
    }
    void Unaccount(const CardCell& c, std::size_t index) {
        if (index < kMaskedCards && Counted(c.Position)) _maskAt[c.Position] &= ~(std::uint64_t{1} << index);
        if (c.Position >= 0 && c.Position < kCountedPositions) --_countAt[c.Position];
        if (c.Position > kPositionHandBase) --_inHands;
        if (IsHit(c)) {
            --_hits;
            if (c.Cover == kLinkNone) --_uncovered;
        }
    }
    void Account(const CardCell& c, std::size_t index) {
        if (index < kMaskedCards && Counted(c.Position)) _maskAt[c.Position] |= std::uint64_t{1} << index;
        if (c.Position >= 0 && c.Position < kCountedPositions) ++_countAt[c.Position];
        if (c.Position > kPositionHandBase) ++_inHands;
        if (IsHit(c)) {
            ++_hits;
            if (c.Cover == kLinkNone) ++_uncovered;
        }
    }
    int CountByWalk(int position) const;
    CardCell ToCell(const CardValue& card);
    const CardIdText& ExtraIdValue(CardIdIndex id) const;

    std::vector<CardCell> _cells;
    std::vector<CardIdText> _extraIds;
    const CardIdText* _shared = detail::SharedCardIdTexts().data();  // the offline ids' texts
    static_assert(kFirstExtra == detail::kSharedCardIds.size());     // ids and link texts beyond the shared ones
    std::array<int, kCountedPositions> _countAt{};
    std::array<std::uint64_t, kCountedPositions> _maskAt{};
    int _hits = 0;
    int _uncovered = 0;
    int _inHands = 0;
};

}  // namespace zavik
