/*
 * Builds card records, reads and writes them as JSON and text, and works out which card beats
 * which and at what cost. The member tests IsCover, Diff and Weight pass the card's own rank and
 * suit to free functions that need no whole record. CoverCost asks BeatsCard first, so both agree
 * on what can be covered.
 */
#include "rules/records/CardValue.h"

#include "engine/json/Json.h"

#include <utility>

namespace zavik {

CardValue::CardValue(CardIdText id, CardRank rank, CardSuit suit, int position, int tablePosition,
                     CardIdText coveredCardId, CardIdText coverCardId, bool filled, bool wasShown, bool mark)
    : Id(std::move(id)),
      Rank(rank),
      Suit(suit),
      Position(position),
      TablePosition(tablePosition),
      CoveredCardId(std::move(coveredCardId)),
      CoverCardId(std::move(coverCardId)),
      Filled(filled),
      WasShown(wasShown),
      Mark(mark) {}

bool CardValue::FromJson(const engine::JsonNode& node, CardValue& out, std::string* error) {
    // Everything is read into a local card and moved out at the end, so a failed read leaves the
    // caller's card as it was.
    CardValue card;
    const std::string& rankText = node["rank"].AsText();
    if (!TryParseCardRank(rankText, card.Rank)) {
        if (error) *error = "card rank names no member: \"" + rankText + "\"";
        return false;
    }
    const std::string& suitText = node["suit"].AsText();
    if (!TryParseCardSuit(suitText, card.Suit)) {
        if (error) *error = "card suit names no member: \"" + suitText + "\"";
        return false;
    }
    card.Id = node["id"].AsText();
    card.Position = node["position"].AsInt();
    card.TablePosition = node["table_position"].AsInt();
    card.CoveredCardId = node["covered_card_id"].AsText();
    card.CoverCardId = node["cover_card_id"].AsText();
    card.Filled = node["filled"].AsBool();
    card.WasShown = node["was_shown"].AsBool();
    card.Mark = false;
    out = std::move(card);
    return true;
}

std::string CardValue::GetCode() const {
    std::string code(CardRankName(Rank));
    code += ' ';
    code += CardSuitName(Suit);
    return code;
}

std::string CardValue::ToString() const {
    std::string s = "rank ";
    s += CardRankName(Rank);
    s += ", suit: ";
    s += CardSuitName(Suit);
    s += ", position: ";
    s += std::to_string(Position);
    s += ", table position: ";
    s += std::to_string(TablePosition);
    return s;
}

// Mark is not written, in keeping with FromJson, which takes no mark from the message.
engine::JsonNode CardValue::ToJson() const {
    engine::JsonNode o = engine::JsonNode::MakeObject();
    o.Set("id", engine::JsonNode::MakeText(Id));
    o.Set("rank", engine::JsonNode::MakeText(CardRankName(Rank)));
    o.Set("suit", engine::JsonNode::MakeText(CardSuitName(Suit)));
    o.Set("position", engine::JsonNode::MakeText(std::to_string(Position)));
    o.Set("table_position", engine::JsonNode::MakeText(std::to_string(TablePosition)));
    o.Set("covered_card_id", engine::JsonNode::MakeText(CoveredCardId));
    o.Set("cover_card_id", engine::JsonNode::MakeText(CoverCardId));
    o.Set("filled", engine::JsonNode::MakeText(Filled ? "True" : "False"));
    o.Set("was_shown", engine::JsonNode::MakeText(WasShown ? "True" : "False"));
    return o;
}

bool BeatsCard(CardRank rank, CardSuit suit, CardRank otherRank, CardSuit otherSuit, CardSuit trumpSuit) {
    // Within one suit, trump included, only the rank counts, and equal ranks do not beat each
    // other.
    if (suit == otherSuit) return static_cast<int>(rank) > static_cast<int>(otherRank);
    return suit == trumpSuit;
}

int CoverCost(CardRank rank, CardSuit suit, CardRank otherRank, CardSuit otherSuit, CardSuit trumpSuit) {
    if (!BeatsCard(rank, suit, otherRank, otherSuit, trumpSuit)) return 10000;
    const int other = static_cast<int>(otherRank);
    // A trump target costs less than zero and a plain one more, so the two groups never mix:
    // covering a trump king costs -13, a plain ace 50 - 14 = 36 and a plain six 44. All stay far
    // below the 10000 of a card that cannot cover.
    return otherSuit == trumpSuit ? -other : 50 - other;
}

// With 36 cards a plain queen weighs 1 (12 > 11) and a plain jack 0; a trump eight weighs 1 (8 <
// 9), a trump nine 2 and a trump king 3.
int CardWeight(CardRank rank, CardSuit suit, int deckSize, CardSuit trumpSuit) {
    const int r = static_cast<int>(rank);
    const bool trump = suit == trumpSuit;
    // Per deck size: the plain cards above `plainAbove` weigh 1; trumps below `trumpLowBelow`
    // weigh 1, king and ace 3, the rest 2.
    int plainAbove = 0;
    int trumpLowBelow = 0;
    switch (deckSize) {
        case 52:
            plainAbove = 10;
            trumpLowBelow = 7;
            break;
        case 36:
            plainAbove = 11;
            trumpLowBelow = 9;
            break;
        case 24:
            plainAbove = 12;
            trumpLowBelow = 11;
            break;
        default: return 0;
    }
    if (!trump) return r > plainAbove ? 1 : 0;
    // King and ace are taken out before the low limit is tested, so what reaches the last return
    // is a middle trump.
    if (r >= static_cast<int>(CardRank::rank_K)) return 3;
    if (r < trumpLowBelow) return 1;
    return 2;
}

bool CardValue::IsCover(const CardValue& otherCard, CardSuit trumpSuit) const {
    return BeatsCard(Rank, Suit, otherCard.Rank, otherCard.Suit, trumpSuit);
}

int CardValue::Diff(const CardValue& otherCard, CardSuit trumpSuit) const {
    return CoverCost(Rank, Suit, otherCard.Rank, otherCard.Suit, trumpSuit);
}

int CardValue::Weight(int deckSize, CardSuit trumpSuit) const {
    return CardWeight(Rank, Suit, deckSize, trumpSuit);
}

}  // namespace zavik
