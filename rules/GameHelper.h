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
//
// The questions the engine and the bots ask after every move (who may attack or defend, whether
// a seat has passed, whether a card may still be laid) and the quick bookkeeping checks after a
// move are defined inline at the end of this header: they are a few comparisons each, asked
// many times per move.

#include "rules/CardList.h"
#include "rules/GameState.h"
#include "rules/records/CardValue.h"
#include "rules/records/Command.h"

#include <string_view>
#include <vector>

namespace zavik {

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

// --- the questions and checks of every move ----------------------------------------------------

inline bool GameHelper::IsWinner(const GameState& gameState, int position) {
    return gameState.Podium.Contains(position);
}

inline bool GameHelper::HasPass(const GameState& gameState, int position) {
    // GameState::HasPass, written out so that it needs no call.
    for (int p : gameState.Pass)
        if (p == position) return true;
    return false;
}

inline bool GameHelper::IsHandEmpty(const GameState& gameState, int position) {
    return gameState.Cards.HandCount(position) == 0;
}

inline bool GameHelper::IsAttackAllowed(const GameState& gameState, int position) {
    if (gameState.GamePhase != GamePhase::Action) return false;
    const bool holds = gameState.Cards.HandCount(position) > 0;
    if (gameState.FirstAttack) return position == gameState.Attacker && holds;
    if (gameState.StepByStep) return position == gameState.CurrentAttacker && holds;
    switch (gameState.Podkidnoy) {
        case 0: return position == gameState.Attacker;
        case 1: return position == gameState.Attacker || position == gameState.SecondAttacker;
        case 2: return position != gameState.Defender && holds;
        default: return holds;
    }
}

inline bool GameHelper::IsDefendAllowed(const GameState& gameState, int position) {
    return gameState.GamePhase == GamePhase::Action && position == gameState.Defender &&
           gameState.Cards.UncoveredCount() > 0 && !gameState.CardsGrabbed;
}

inline bool GameHelper::IsAvailableCardsSourcesExist(const GameState& gameState) {
    const CardList& cards = gameState.Cards;
    const int limit = gameState.FirstDraw ? gameState.HandSize - 1 : gameState.HandSize;
    return cards.HandCount(gameState.Defender) > cards.UncoveredCount() && cards.HitCount() < limit;
}

inline bool GameHelper::IsHitAllowed(const GameState& gameState) {
    return gameState.Cards.TableCount() == 0 || IsAvailableCardsSourcesExist(gameState);
}

inline bool GameHelper::IsPassAllowed(const GameState& gameState) {
    const CardList& cards = gameState.Cards;
    return cards.TableCount() > 0 && (cards.UncoveredCount() == 0 || gameState.CardsGrabbed);
}

inline void GameHelper::CheckFirstAttack(GameState& gameState) {
    // The first attack is over once the attacker is done: no seat, an empty hand, or a pass.
    const int attacker = gameState.Attacker;
    if (gameState.FirstAttack &&
        (attacker == 0 || gameState.Cards.HandCount(attacker) == 0 || HasPass(gameState, attacker)))
        gameState.FirstAttack = false;
}

inline void GameHelper::CheckCurrentAttacker(GameState& gameState) {
    if (!gameState.StepByStep) return;
    const int current = gameState.CurrentAttacker;
    if (gameState.Cards.HandCount(current) == 0 || HasPass(gameState, current)) ShiftCurrentAttacker(gameState);
}

inline void GameHelper::CheckForEmptyHand(GameState& gameState, int position) {
    if (gameState.Cards.HandCount(position) != 0) return;
    PlayerData* player = gameState.PositionPlayer.Find(position);
    if (player == nullptr || player->EmptyHandOrder != 0) return;
    player->EmptyHandOrder = gameState.EmptyHandOrder++;
}

}  // namespace zavik
