// What the card views read of the table controller, in one place: the game time scale, the deck
// and card-back skins in force, the seats' hands, the trump suit, the table slots, the dragged
// card, the controller's move interface and the card pool of the current deck. A stand-in
// controller can be put in place of ZavikGame's move interface (the hand preview, tests).
#pragma once

#include <string>

#include "rules/records/CardSuit.h"

namespace engine {
class GameObject;
}

namespace zavik {

class Card;
class IHand;
class ITable;
class IZavikGameMoves;

class CardTableLink {
public:
    // The game time scale (1, or 0.25 in a sped-up match); never 0 or below.
    static float TimeScale();
    static std::string CurrentSkinDeck();
    static std::string CurrentSkinCardBack();
    // The hand of a seat (1-based), or null when that seat has no view or no hand.
    static IHand* Hand(int seat);
    static CardSuit TrumpSuit();
    static ITable* Table();
    // The card the main player drags, or null.
    static Card* DragCard();
    // The controller's move interface: the stand-in when one is set, else ZavikGame; null when
    // neither exists.
    static IZavikGameMoves* Moves();
    static void SetMoves(IZavikGameMoves* moves) { _moves = moves; }
    // A card object of the current deck skin, activated; null when no pool serves one.
    static engine::GameObject* TakeCard();

    // Makes the table's card pools build this client's card objects, lets the controller read a
    // card's value and puts a Hand on every seat holder the table builder makes (unless the builder was
    // given another attacher). The card views
    // call it when they wake; the table builder calls it before it fills the pools.
    static void InstallCardViews();

private:
    static inline IZavikGameMoves* _moves = nullptr;
};

}  // namespace zavik
