#pragma once
// One card of a match: what it is (rank and suit), where it lies (deck, trump slot, table,
// discard pile or a seat's hand), its table slot, its cover links and three flags. A value
// record: lists hold copies, and a change is made by writing the changed copy back.
//
// Positions: 0 the deck, 1 the trump card face up under the deck, 2 the table, 3 the discard
// pile, 10 + seat a seat's hand (11 to 16). A hit card has CoveredCardId "0"; a cover card names
// the hit it covers; a hit's CoverCardId names its cover, "0" while uncovered.

#include "rules/records/CardIdText.h"
#include "rules/records/CardRank.h"
#include "rules/records/CardSuit.h"

#include <string>
#include <string_view>

namespace engine {
class JsonNode;
}

namespace zavik {

// Card positions with a meaning of their own.
inline constexpr int kPositionDeck = 0;
inline constexpr int kPositionTrump = 1;
inline constexpr int kPositionTable = 2;
inline constexpr int kPositionMuck = 3;
inline constexpr int kPositionHandBase = 10;  // a seat's hand is kPositionHandBase + seat

// The link text of a card that covers nothing, or is not covered.
inline constexpr std::string_view kNoCardLink = "0";

struct CardValue {
    CardIdText Id;
    CardRank Rank = CardRank::rank_I;
    CardSuit Suit = CardSuit::suit_I;
    int Position = 0;
    int TablePosition = 0;
    CardIdText CoveredCardId;
    CardIdText CoverCardId;
    bool Filled = false;
    bool WasShown = false;
    bool Mark = false;

    // The pattern of ToString.
    static constexpr std::string_view Format = "rank {0}, suit: {1}, position: {2}, table position: {3}";
    // The face code of a hidden card; a view that meets it shows the card back.
    static constexpr std::string_view EmptyCode = "rank_I suit_I";

    CardValue() = default;
    CardValue(CardIdText id, CardRank rank, CardSuit suit, int position = 0, int tablePosition = 0,
              CardIdText coveredCardId = CardIdText(kNoCardLink), CardIdText coverCardId = CardIdText(kNoCardLink),
              bool filled = false, bool wasShown = false, bool mark = false);
    // Builds a card from texts held elsewhere (the rules' card list hands out copies this way).
    struct FromTexts {};
    CardValue(FromTexts, const CardIdText& id, CardRank rank, CardSuit suit, int position, int tablePosition,
              const CardIdText& coveredCardId, const CardIdText& coverCardId, bool filled, bool wasShown, bool mark)
        : Id(id),
          Rank(rank),
          Suit(suit),
          Position(position),
          TablePosition(tablePosition),
          CoveredCardId(coveredCardId),
          CoverCardId(coverCardId),
          Filled(filled),
          WasShown(wasShown),
          Mark(mark) {}

    // Reads a card object. Fails (false, with a reason in *error) when "rank" or "suit" is
    // missing or names no member; every other key is read leniently. Mark is always false.
    static bool FromJson(const engine::JsonNode& node, CardValue& out, std::string* error = nullptr);

    // The face code: rank and suit member names joined by a space ("rank_A suit_S").
    std::string GetCode() const;
    bool IsHitCard() const { return CoveredCardId == kNoCardLink; }
    bool EqualsIdentity(const CardValue& other) const { return Id == other.Id; }
    bool IsHidden() const { return Rank == CardRank::rank_I && Suit == CardSuit::suit_I; }
    std::string ToString() const;
    // The card object; numbers and flags go out as texts ("11", "True"). For log lines.
    engine::JsonNode ToJson() const;

    // Whether this card beats `otherCard`: a higher rank of the same suit, or any trump over a
    // plain card.
    bool IsCover(const CardValue& otherCard, CardSuit trumpSuit) const;
    // The cost of covering `otherCard` with this card: 10000 when it cannot; lower is preferred,
    // so trump targets come first (the highest first), then plain targets from the highest down.
    int Diff(const CardValue& otherCard, CardSuit trumpSuit) const;
    // Strength band 0 to 3 for the simple bot; 0 for every card of an unusual deck size.
    int Weight(int deckSize, CardSuit trumpSuit) const;

    void SetMark(bool value) { Mark = value; }

    // Every field, Mark included.
    bool operator==(const CardValue&) const = default;
};

// The pure card tests on bare ranks and suits, shared with the compact card list of the state.
bool BeatsCard(CardRank rank, CardSuit suit, CardRank otherRank, CardSuit otherSuit, CardSuit trumpSuit);
int CoverCost(CardRank rank, CardSuit suit, CardRank otherRank, CardSuit otherSuit, CardSuit trumpSuit);
int CardWeight(CardRank rank, CardSuit suit, int deckSize, CardSuit trumpSuit);

}  // namespace zavik
