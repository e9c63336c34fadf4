#include "rules/CardList.h"

#include <array>

namespace zavik {

namespace {

// Index 0 "0", 1 "", then the 52 offline ids rank by rank (2 to ace), suits 1 to 4 within a rank.
const std::array<std::string, CardList::kFirstExtra>& SharedIds() {
    static const std::array<std::string, CardList::kFirstExtra> ids = [] {
        std::array<std::string, CardList::kFirstExtra> a;
        a[CardList::kLinkNone] = std::string(kNoCardLink);
        a[CardList::kEmptyText] = "";
        for (int r = 2; r <= 14; ++r)
            for (int s = 1; s <= 4; ++s) {
                std::string id(CardRankName(static_cast<CardRank>(r)));
                id += '_';
                id += CardSuitName(static_cast<CardSuit>(s));
                a[CardList::StandardId(static_cast<CardRank>(r), static_cast<CardSuit>(s))] = std::move(id);
            }
        return a;
    }();
    return ids;
}

// The shared index of an offline id, parsed rather than searched ("rank_10_suit_H").
CardIdIndex ParseStandardId(std::string_view text) {
    constexpr std::string_view kRank = "rank_";
    constexpr std::string_view kSuit = "_suit_";
    if (text.size() < kRank.size() + 1 + kSuit.size() + 1 || text.substr(0, kRank.size()) != kRank)
        return CardList::kUnknownId;
    std::string_view rest = text.substr(kRank.size());
    const std::size_t cut = rest.find('_');
    if (cut == std::string_view::npos) return CardList::kUnknownId;
    CardRank rank;
    CardSuit suit;
    const std::string rankName = "rank_" + std::string(rest.substr(0, cut));
    const std::string_view suitPart = rest.substr(cut);
    if (suitPart.substr(0, kSuit.size()) != kSuit) return CardList::kUnknownId;
    const std::string suitName = "suit_" + std::string(suitPart.substr(kSuit.size()));
    if (!TryParseCardRank(rankName, rank) || !TryParseCardSuit(suitName, suit)) return CardList::kUnknownId;
    if (rank == CardRank::rank_I || suit == CardSuit::suit_I) return CardList::kUnknownId;
    return CardList::StandardId(rank, suit);
}

bool IsHit(const CardCell& c) { return c.Position == kPositionTable && c.Covered == CardList::kLinkNone; }

}  // namespace

CardIdIndex CardList::StandardId(CardRank rank, CardSuit suit) {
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
    _hits = _uncovered = _inHands = 0;
}

void CardList::Unaccount(const CardCell& c) {
    if (c.Position >= 0 && c.Position < kCountedPositions) --_countAt[c.Position];
    if (c.Position > kPositionHandBase) --_inHands;
    if (IsHit(c)) {
        --_hits;
        if (c.Cover == kLinkNone) --_uncovered;
    }
}

void CardList::Account(const CardCell& c) {
    if (c.Position >= 0 && c.Position < kCountedPositions) ++_countAt[c.Position];
    if (c.Position > kPositionHandBase) ++_inHands;
    if (IsHit(c)) {
        ++_hits;
        if (c.Cover == kLinkNone) ++_uncovered;
    }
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
                                        (card.WasShown ? CardCell::kWasShown : 0) |
                                        (card.Mark ? CardCell::kMark : 0));
    return c;
}

CardValue CardList::Get(std::size_t index) const {
    const CardCell& c = _cells[index];
    CardValue v;
    v.Id = IdText(c.Id);
    v.Rank = c.Rank();
    v.Suit = c.Suit();
    v.Position = c.Position;
    v.TablePosition = c.TablePosition;
    v.CoveredCardId = IdText(c.Covered);
    v.CoverCardId = IdText(c.Cover);
    v.Filled = c.Filled();
    v.WasShown = c.WasShown();
    v.Mark = c.Mark();
    return v;
}

void CardList::Set(std::size_t index, const CardValue& card) {
    const CardCell cell = ToCell(card);
    Unaccount(_cells[index]);
    _cells[index] = cell;
    Account(cell);
}

void CardList::Add(const CardValue& card) {
    const CardCell cell = ToCell(card);
    _cells.push_back(cell);
    Account(cell);
}

void CardList::AddStandard(CardRank rank, CardSuit suit) {
    CardCell c;
    c.Id = StandardId(rank, suit);
    c.Covered = kLinkNone;
    c.Cover = kLinkNone;
    c.RankValue = static_cast<std::uint8_t>(rank);
    c.SuitValue = static_cast<std::uint8_t>(suit);
    _cells.push_back(c);
    Account(c);
}

std::vector<CardValue> CardList::ToVector() const {
    std::vector<CardValue> out;
    out.reserve(_cells.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) out.push_back(Get(i));
    return out;
}

void CardList::SetPosition(std::size_t index, int position) {
    CardCell& c = _cells[index];
    Unaccount(c);
    c.Position = position;
    Account(c);
}

void CardList::SetCovered(std::size_t index, CardIdIndex link) {
    CardCell& c = _cells[index];
    Unaccount(c);
    c.Covered = link;
    Account(c);
}

void CardList::SetCover(std::size_t index, CardIdIndex link) {
    CardCell& c = _cells[index];
    Unaccount(c);
    c.Cover = link;
    Account(c);
}

void CardList::SetFace(std::size_t index, CardRank rank, CardSuit suit) {
    _cells[index].RankValue = static_cast<std::uint8_t>(rank);
    _cells[index].SuitValue = static_cast<std::uint8_t>(suit);
}

void CardList::SetFlag(std::size_t index, std::uint8_t flag, bool value) {
    if (value)
        _cells[index].Flags |= flag;
    else
        _cells[index].Flags &= static_cast<std::uint8_t>(~flag);
}

std::string_view CardList::IdText(CardIdIndex id) const {
    if (id < kFirstExtra) return SharedIds()[id];
    const std::size_t extra = id - kFirstExtra;
    if (extra < _extraIds.size()) return _extraIds[extra];
    return {};
}

CardIdIndex CardList::FindIdIndex(std::string_view text) const {
    if (text == kNoCardLink) return kLinkNone;
    if (text.empty()) return kEmptyText;
    const CardIdIndex standard = ParseStandardId(text);
    // Only the exact shared spelling maps to a shared id ("rank_A_suit_S", not a look-alike).
    if (standard != kUnknownId && SharedIds()[standard] == text) return standard;
    for (std::size_t i = 0; i < _extraIds.size(); ++i)
        if (_extraIds[i] == text) return static_cast<CardIdIndex>(kFirstExtra + i);
    return kUnknownId;
}

CardIdIndex CardList::Intern(std::string_view text) {
    const CardIdIndex found = FindIdIndex(text);
    if (found != kUnknownId) return found;
    _extraIds.emplace_back(text);
    return static_cast<CardIdIndex>(kFirstExtra + _extraIds.size() - 1);
}

int CardList::IndexOf(CardIdIndex id) const {
    if (id == kUnknownId) return -1;
    for (std::size_t i = 0; i < _cells.size(); ++i)
        if (_cells[i].Id == id) return static_cast<int>(i);
    return -1;
}

int CardList::IndexOfId(std::string_view id) const { return IndexOf(FindIdIndex(id)); }

int CardList::CountAt(int position) const {
    if (position >= 0 && position < kCountedPositions) return _countAt[position];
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
        if (IdText(a.Id) != other.IdText(b.Id) || IdText(a.Covered) != other.IdText(b.Covered) ||
            IdText(a.Cover) != other.IdText(b.Cover))
            return false;
    }
    return true;
}

}  // namespace zavik
