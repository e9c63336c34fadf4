#pragma once
// The rules of the game apart from the checks of a single move: who attacks first, how the roles
// move on after a round and after a transfer, who may attack, defend, transfer or pass, how many
// cards may still be laid, when a round is over, which seats leave with which places, when the
// match is over and who lost, and who owns the turn timer. Each operation changes nothing but
// the fields it names.
//
// Seats are numbered 1 to RoomSize; a seat is active while it has no podium entry. Walks round
// the table go forwards (rising, RoomSize followed by 1) or backwards and take at most RoomSize
// steps.

#include "rules/CardList.h"
#include "rules/CardValue.h"
#include "rules/Command.h"

#include <string_view>
#include <vector>

namespace zavik {

class GameState;
class IRandomSource;

class GameHelper {
public:
    // The most seats any rule walks over; rooms have 2 to 6.
    static constexpr int kMaxSeats = 10;

    // Roles and the first attacker.
    static CardValue FindMinTrump(const CardList& cards, CardSuit trumpSuit);
    static void SetMinTrump(GameState& gameState);
    // Roles for a new round or after a transfer. `random` draws the first attacker when no hand
    // holds a trump at the first round.
    static void ShiftRoles(GameState& gameState, IRandomSource& random);
    static void ShiftDefender(GameState& gameState, int currentDefender, bool skipOne);
    static void ShiftAttacker(GameState& gameState);
    static void ShiftSecondAttacker(GameState& gameState);
    static int FindPrevPosition(const GameState& gameState, int currentPosition);
    static int ActivePlayersCount(const GameState& gameState);
    static bool IsWinner(const GameState& gameState, int position);
    static bool IsActive(const GameState& gameState, int position) { return !IsWinner(gameState, position); }

    // Step-by-step rotation.
    static void CheckCurrentAttacker(GameState& gameState);
    static void ShiftCurrentAttacker(GameState& gameState);

    // Permissions.
    static bool IsAttackAllowed(const GameState& gameState, int position);
    static bool IsDefendAllowed(const GameState& gameState, int position);
    static bool IsPassingAllowed(const GameState& gameState, int position);
    static bool IsHitAllowed(const GameState& gameState);
    static bool IsAvailableCardsSourcesExist(const GameState& gameState);
    static bool IsPassAllowed(const GameState& gameState);
    static bool HasPass(const GameState& gameState, int position);
    static bool IsHandEmpty(const GameState& gameState, int position);
    static bool IsControlledByBot(const GameState& gameState, int position);

    // Bookkeeping after a move.
    static void CheckFirstAttack(GameState& gameState);
    static void ResetPass(GameState& gameState, std::string_view newCardId);
    static void ResetPassAt(GameState& gameState, int newCardIndex);
    static void CheckForEmptyHand(GameState& gameState, int position);
    static void ResetEmptyHandOrder(GameState& gameState);
    // Moves the turn timer after `lastCommand`; `now` is the engine clock in seconds.
    static void UpdateTurnTimer(GameState& gameState, Command lastCommand, double now);

    // End of a round and of the match.
    static bool CheckCardsOut(const GameState& gameState);
    static bool CheckPassOrEmptyHand(const GameState& gameState);
    static bool IsAttackerHasPassOrEmptyHand(const GameState& gameState);
    static bool IsAttackersHasPassOrEmptyHand(const GameState& gameState);
    static bool IsAllHasPassOrEmptyHand(const GameState& gameState);
    static bool IsAllCardsCovered(const GameState& gameState);
    static bool IsZavikFound(const GameState& gameState);
    static bool CheckForCleanBeaten(const CardList& cards);
    static bool CheckForCleanBeaten(const std::vector<CardValue>& cards);
    static bool CheckForEqualsGrabbed(const CardList& cards);
    static bool CheckForEqualsGrabbed(const std::vector<CardValue>& cards);
    // The seats that leave the game now, in rising seat order, each given a podium entry. Places
    // follow on from the seats that left before, one after another in the order the leaving
    // seats' hands ran empty. Nobody leaves while the deck holds cards.
    static std::vector<int> CheckAllForWin(GameState& gameState);
    static bool CheckForGameDone(GameState& gameState);
    // The lowest-numbered active seat (the loser); -1 when every seat has left.
    static int FindZavik(const GameState& gameState);
};

}  // namespace zavik
