/*
 * Turns card records into integer cells and back, keeps the id texts, and updates or rebuilds the
 * tallies that follow from the cells. Records enter through Set and Add, where ToCell has Intern
 * turn their texts into indices; Get goes the other way through IdValue. A stored cell is paired
 * with Account, a replaced one first with Unaccount, so counts, bit sets and hit totals stay in
 * step. ResetToDeck and clear write the tallies whole instead.
 */
#include "rules/CardList.h"

#include <array>

namespace zavik {

namespace {

// The shared index of an offline id, parsed rather than searched ("rank_10_suit_H"); the caller
// still compares the text with the shared spelling.
CardIdIndex ParseStandardId(std::string_view text) {
    constexpr std::string_view kRank = "rank_";
    constexpr std::string_view kSuit = "_suit_";
    // The shortest id, rank_2_suit_H, has 13 characters. Turning shorter texts away here means
    // front() below never reads an empty view.
    if (text.size() < 13 || text.substr(0, kRank.size()) != kRank) return CardList::kUnknownId;
    text.remove_prefix(kRank.size());
    int rank = 0;
    switch (text.front()) {
        case 'J':
            rank = 11;
            text.remove_prefix(1);
            break;
        case 'Q':
            rank = 12;
            text.remove_prefix(1);
            break;
        case 'K':
            rank = 13;
            text.remove_prefix(1);
            break;
        case 'A':
            rank = 14;
            text.remove_prefix(1);
            break;
        default:
            if (text.substr(0, 2) == "10") {
                rank = 10;
                text.remove_prefix(2);
            } else if (text.front() >= '2' && text.front() <= '9') {
                rank = text.front() - '0';
                text.remove_prefix(1);
            } else {
                return CardList::kUnknownId;
            }
    }
    // The exact length rejects trailing characters and leaves the suit letter as the one that
    // back() reads.
    if (text.size() != kSuit.size() + 1 || text.substr(0, kSuit.size()) != kSuit) return CardList::kUnknownId;
    int suit = 0;
    switch (text.back()) {
        case 'H': suit = 1; break;
        case 'D': suit = 2; break;
        case 'C': suit = 3; break;
        case 'S': suit = 4; break;
        default: return CardList::kUnknownId;
    }
    return CardList::StandardId(static_cast<CardRank>(rank), static_cast<CardSuit>(suit));
}

}  // namespace

namespace detail {
const std::array<CardIdText, 54>& SharedCardIdTexts() {
    // Built once on first use and never changed, so the pointer each CardList keeps into this
    // array stays good.
    static const std::array<CardIdText, 54> texts = [] {
        std::array<CardIdText, 54> built;
        for (std::size_t i = 0; i < built.size(); ++i) built[i] = CardIdText(kSharedCardIds[i]);
        return built;
    }();
    return texts;
}
}  // namespace detail

CardIdIndex CardList::StandardId(CardRank rank, CardSuit suit) {
    // Four ids per rank: the ace (14) with suit 4 gives 2 + 12 * 4 + 3 = 53, the last shared
    // index. Callers must pass ranks 2 to 14 and suits 1 to 4, as nothing is checked here.
    return static_cast<CardIdIndex>(kFirstStandard + (static_cast<int>(rank) - 2) * 4 + (static_cast<int>(suit) - 1));
}

CardList::CardList(const std::vector<CardValue>& cards) {
    _cells.reserve(cards.size());
    for (const CardValue& c : cards) Add(c);
}

void CardList::clear() {
    _cells.clear();
    _extraIds.clear();
    _countAt.fill(0);
    _maskAt.fill(0);
    _hits = _uncovered = _inHands = 0;
}

CardCell CardList::ToCell(const CardValue& card) {
    CardCell c;
    c.Position = card.Position;
    c.TablePosition = card.TablePosition;
    c.Id = Intern(card.Id);
    c.Covered = Intern(card.CoveredCardId);
    c.Cover = Intern(card.CoverCardId);
    c.RankValue = static_cast<std::uint8_t>(card.Rank);
    c.SuitValue = static_cast<std::uint8_t>(card.Suit);
    c.Flags = static_cast<std::uint8_t>((card.Filled ? CardCell::kFilled : 0) |
                                        (card.WasShown ? CardCell::kWasShown : 0) | (card.Mark ? CardCell::kMark : 0));
    return c;
}

CardValue CardList::Get(std::size_t index) const {
    const CardCell& c = _cells[index];
    return CardValue(CardValue::FromTexts{}, IdValue(c.Id), c.Rank(), c.Suit(), c.Position, c.TablePosition,
                     IdValue(c.Covered), IdValue(c.Cover), c.Filled(), c.WasShown(), c.Mark());
}

void CardList::Set(std::size_t index, const CardValue& card) {
    // Converted before anything is touched, so a failed allocation while interning leaves the old
    // cell and its tallies as they were.
    const CardCell cell = ToCell(card);
    // Must run on the old cell, because it subtracts by that cell's position and links.
    Unaccount(_cells[index], index);
    _cells[index] = cell;
    Account(cell, index);
}

void CardList::Add(const CardValue& card) {
    const CardCell cell = ToCell(card);
    _cells.push_back(cell);
    Account(cell, _cells.size() - 1);
}

void CardList::AddStandard(CardRank rank, CardSuit suit) {
    CardCell c;
    c.Id = StandardId(rank, suit);
    c.Covered = kLinkNone;
    c.Cover = kLinkNone;
    c.RankValue = static_cast<std::uint8_t>(rank);
    c.SuitValue = static_cast<std::uint8_t>(suit);
    _cells.push_back(c);
    Account(c, _cells.size() - 1);
}

std::vector<CardValue> CardList::ToVector() const {
    std::vector<CardValue> out;
    out.reserve(_cells.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) out.push_back(Get(i));
    return out;
}

void CardList::ResetToDeck() {
    // kMark is not among the cleared bits, so a marked card keeps its mark through the reset.
    constexpr std::uint8_t kCleared = static_cast<std::uint8_t>(~(CardCell::kFilled | CardCell::kWasShown));
    for (CardCell& c : _cells) {
        c.Position = kPositionDeck;
        c.TablePosition = 0;
        c.Covered = kLinkNone;
        c.Cover = kLinkNone;
        c.Flags &= kCleared;
    }
    _countAt.fill(0);
    _countAt[kPositionDeck] = static_cast<int>(_cells.size());
    _maskAt.fill(0);
    const std::size_t masked = _cells.size() < kMaskedCards ? _cells.size() : kMaskedCards;
    // Shifting a 64-bit value by 64 is undefined, so lists of 64 or more cards take the all-ones
    // branch. With 36 cards the result is (1 << 36) - 1, bits 0 to 35.
    _maskAt[kPositionDeck] = masked == kMaskedCards ? ~std::uint64_t{0} : (std::uint64_t{1} << masked) - 1;
    _hits = _uncovered = _inHands = 0;
}

const CardIdText& CardList::ExtraIdValue(CardIdIndex id) const {
    static const CardIdText kNone;
    const std::size_t extra = static_cast<std::size_t>(id) - kFirstExtra;
    if (extra < _extraIds.size()) return _extraIds[extra];
    return kNone;
}

// Tries the two fixed texts, then the shared ids, and walks the own table last. Intern asks here
// before adding, so a text has one index per list and IndexOf can compare integers.
CardIdIndex CardList::FindIdIndex(std::string_view text) const {
    if (text == kNoCardLink) return kLinkNone;
    if (text.empty()) return kEmptyText;
    const CardIdIndex standard = ParseStandardId(text);
    // Only the exact shared spelling maps to a shared id ("rank_A_suit_S", not a look-alike).
    if (standard != kUnknownId && detail::kSharedCardIds[standard] == text) return standard;
    for (std::size_t i = 0; i < _extraIds.size(); ++i)
        if (_extraIds[i] == text) return static_cast<CardIdIndex>(kFirstExtra + i);
    return kUnknownId;
}

CardIdIndex CardList::Intern(std::string_view text) {
    const CardIdIndex found = FindIdIndex(text);
    if (found != kUnknownId) return found;
    // The text stays until clear(): replacing its card through Set does not remove it, so
    // HasOwnIds can remain true afterwards.
    _extraIds.emplace_back(text);
    return static_cast<CardIdIndex>(kFirstExtra + _extraIds.size() - 1);
}

int CardList::IndexOf(CardIdIndex id) const {
    if (id == kUnknownId) return -1;
    for (std::size_t i = 0; i < _cells.size(); ++i)
        if (_cells[i].Id == id) return static_cast<int>(i);
    return -1;
}

int CardList::IndexOfId(std::string_view id) const {
    return IndexOf(FindIdIndex(id));
}

// Serves CountAt for positions outside 0 to 31, which have no running count.
int CardList::CountByWalk(int position) const {
    int n = 0;
    for (const CardCell& c : _cells)
        if (c.Position == position) ++n;
    return n;
}

bool CardList::operator==(const CardList& other) const {
    if (_cells.size() != other._cells.size()) return false;
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const CardCell& a = _cells[i];
        const CardCell& b = other._cells[i];
        if (a.Position != b.Position || a.TablePosition != b.TablePosition || a.RankValue != b.RankValue ||
            a.SuitValue != b.SuitValue || a.Flags != b.Flags)
            return false;
        // Own-table indices depend on the order in which a list met its texts: the same id may be
        // 54 in one list and 55 in another. Hence the texts are compared, after the cheaper
        // integer fields.
        if (IdText(a.Id) != other.IdText(b.Id) || IdText(a.Covered) != other.IdText(b.Covered) ||
            IdText(a.Cover) != other.IdText(b.Cover))
            return false;
    }
    return true;
}

}  // namespace zavik
