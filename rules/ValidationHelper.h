#pragma once
// Whether one move of the seat gameState.Position is legal right now. The offline engine checks
// every move of the main player with it, and the table checks the main player's move against a
// state rebuilt from its last message before showing and sending it. Every check changes
// nothing; a refused move is only a false result.

#include "rules/records/CardValue.h"

#include <string_view>
#include <vector>

namespace zavik {

class GameState;

class ValidationHelper {
public:
    static bool ValidateHit(const GameState& gameState, std::string_view cardId);
    static bool ValidateHitCard(const GameState& gameState, std::string_view cardId);
    static bool ValidateCover(const GameState& gameState, std::string_view cardId, int tablePosition);
    // The card beats the uncovered hit lying in slot `tablePosition`. A slot whose hit is already
    // covered takes no further card.
    static bool ValidateCoverCard(const GameState& gameState, std::string_view cardId, int tablePosition);
    static bool ValidatePassing(const GameState& gameState, std::string_view cardId);
    static bool ValidatePassigCard(const GameState& gameState, std::string_view cardId);
    static bool ValidateGrab(const GameState& gameState);
    static bool ValidatePass(const GameState& gameState);
    static bool IsTableEmpty(const GameState& gameState);
    // The slot of the hit that `coverCard` beats at the lowest cost (Diff below 100), the earlier
    // on equal cost; -1 when it beats none.
    static int FindOptimalCardForCover(CardSuit trumpSuit, const std::vector<CardValue>& hitCards,
                                       const CardValue& coverCard);
};

}  // namespace zavik
