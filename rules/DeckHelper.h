#pragma once
// Creates and moves the cards inside a state's card list: the offline deck, the shuffle, the
// trump, the deal, laying and covering cards, grabbing, discarding and refilling hands, and the
// position queries the other rules use. Cards never leave the list; only their fields change.

#include "rules/CardList.h"
#include "rules/records/CardValue.h"

#include <string_view>
#include <vector>

namespace zavik {

class GameState;
class IRandomSource;

class DeckHelper {
public:
    // Cards per hand at the deal and after a refill.
    static constexpr int kHandCards = 6;

    // The offline deck of `size` cards, lowest rank first, suits 1 to 4 within a rank; empty
    // for 3 or less. Sizes that are no multiple of four keep whole ranks (⌊size/4⌋ of them);
    // above 52 the ranks stop at 2.
    static CardList GenerateDeck(int size);
    // Whether a match can be dealt with that deck size (4 to 52 cards).
    static bool IsDeckSizeSupported(int size);

    // `iterations` swaps of two uniformly drawn indices (a, then b, for each swap).
    static void ShuffleCards(CardList& cards, int iterations, IRandomSource& random);
    static void ResetCards(CardList& cards);
    // Draws the trump card; it lies face up under the deck when the deal leaves cards over.
    static void PickTrump(GameState& state, IRandomSource& random);
    // Six cards to each seat from seat 1 up, in list order; the face-up trump is never dealt.
    static void SetPlayersCardsPositions(CardList& cards, int roomSize);

    static CardValue GetCardWithId(const CardList& cards, std::string_view cardId);
    static CardValue GetCardWithId(const std::vector<CardValue>& cards, std::string_view cardId);
    static CardValue GetCardWithPosition(const CardList& cards, int position);
    static std::vector<CardValue> GetCardsWithPosition(const CardList& cards, int position);
    static std::vector<CardValue> GetCardsWithPosition(const CardList& cards, int minPosition, int maxPosition);
    static std::vector<CardValue> GetCardsWithPosition(const std::vector<CardValue>& cards, int position);
    static std::vector<CardValue> GetFilledCards(const CardList& cards);
    static void ResetFilledCards(CardList& cards);
    // Hides every card not in seat `position`'s hand (-1 hides all).
    static void HideCards(std::vector<CardValue>& cards, int position);

    // Lays the card on the table in the next free slot. False (nothing changed) when the list
    // holds no such card.
    static bool HitCard(GameState& gameState, std::string_view cardId);
    static bool HitCardAt(GameState& gameState, int cardIndex);
    // Covers the uncovered hit in slot `tablePosition` with the card. False (nothing changed)
    // when there is no such card or the slot holds no uncovered hit: a slot never takes a third
    // card.
    static bool CoverCard(GameState& gameState, std::string_view coverCardId, int tablePosition);
    static bool CoverCardAt(GameState& gameState, int cardIndex, int tablePosition);
    // When the defender grabbed: the table into the defender's hand.
    static void GrabCards(GameState& gameState);
    static void TableToMuck(GameState& gameState);
    // Refills the hands: the attacker first, then (two seats) the defender, else every other
    // seat from attacker + 2 round the table so that attacker + 1 comes last.
    static void FillHands(GameState& gameState);
    // Tops seat `position`'s hand up to six from the deck, then takes the face-up trump when the
    // deck ran out.
    static void FillHand(CardList& cards, int position);
    static bool HasCard(const CardList& cards, int position, std::string_view cardId);
};

}  // namespace zavik
