#pragma once
// How the cards of a dealt deck are named. Offline a card's id is its rank and suit
// ("rank_A_suit_S"): the main player's own table needs nothing else. The local server names
// every card of every match with an opaque random id instead, so that the id of a hidden card in
// a snapshot never tells what the card is.

#include "rules/CardList.h"

namespace zavik {

class IRandomSource;

class ICardIdScheme {
public:
    virtual ~ICardIdScheme() = default;
    // Called once per deal with the freshly generated deck, before it is shuffled.
    virtual void AssignIds(CardList& deck) = 0;
};

// Keeps the rank-and-suit ids the deck is generated with.
class RankSuitCardIds final : public ICardIdScheme {
public:
    void AssignIds(CardList&) override {}
};

// Sixteen random hexadecimal digits per card, unique within the deck, new for every deal.
class OpaqueCardIds final : public ICardIdScheme {
public:
    explicit OpaqueCardIds(IRandomSource& random) : _random(random) {}
    void AssignIds(CardList& deck) override;

private:
    IRandomSource& _random;
};

}  // namespace zavik
