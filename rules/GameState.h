#pragma once
// The mutable state of one match as the rules see it: the room's rules, the seats, every card of
// the match in one list, the roles of the round, the passes, the podium and a few flags. The
// offline engine owns one for the whole match; the table builds a throw-away copy from its last
// message to check and preview the main player's move. The stateless helpers (DeckHelper,
// GameHelper, ValidationHelper) do all the work on it.
//
// A state owns its data: a message built from it, or a state built from a message, holds its
// own copies of the seats, podium, timers and pot, so previewing a move on a copy never writes
// into the engine's seats.

#include "rules/CardList.h"
#include "rules/records/BankHistory.h"
#include "rules/records/CardValue.h"
#include "rules/records/GameMode.h"
#include "rules/records/GamePhase.h"
#include "rules/records/PlayerData.h"
#include "rules/records/PodiumElement.h"
#include "rules/records/SeatMap.h"
#include "rules/records/TimerFor.h"

#include <array>
#include <string>
#include <vector>

namespace zavik {

class CommandDTO;

// What the last FillBaseCommand into one message was built from: the cells of the cards and
// which of them each card list (Deck, Hands, Table, Muck, FilledCards) held. A sender that builds
// every message in one buffer passes it along, and only the card records that changed since are
// written again. It stays true only while nothing else writes that message's card lists; a fill
// into another message starts it afresh.
struct SnapshotCache {
    const CommandDTO* Message = nullptr;
    int OwnHand = -1;
    bool Valid = false;
    std::vector<CardCell> Cells;
    std::array<std::uint64_t, 5> Members{};
};

class GameState {
public:
    std::string GameId = "game_id";
    zavik::GamePhase GamePhase = zavik::GamePhase::PrepareGame;
    int RoomSize = 4;
    int DeckSize = 36;
    bool Perevodnoy = false;
    int Podkidnoy = 1;
    bool StepByStep = true;
    int TimeForConfirmation = 20000;
    int TimeForTurn = 20000;
    zavik::GameMode GameMode = zavik::GameMode::Free;
    int CoinsBet = 0;
    int ChipsBet = 0;
    SeatMap<PlayerData> PositionPlayer;
    zavik::BankHistory BankHistory;
    int Position = 1;  // the seat snapshots are made for and whose moves are validated
    CardValue SavedTrump;
    CardValue MinTrump;
    CardSuit TrumpSuit = CardSuit::suit_I;
    CardList Cards;
    bool FirstDraw = true;
    bool FirstAttack = true;
    int CurrentAttacker = 0;
    int Attacker = 0;
    int SecondAttacker = 0;
    int Defender = 0;
    bool CardsGrabbed = false;
    std::vector<int> Pass;
    int EmptyHandOrder = 1;
    bool GameDone = false;
    TimerFor GameTimerFor = TimerFor::none;
    double GameTimerStartedAt = 0;
    SeatMap<PodiumElement> Podium;
    SeatMap<int> ConfirmationTimeLeft;
    int HandSize = 6;
    double TimeScale = 1;

    GameState() = default;

    // The snapshot of the state as seat Position may see it; Command is left unknown. The deck
    // and the other seats' hands are hidden (rank and suit 0, ids kept).
    CommandDTO GetBaseCommand() const;
    // GetBaseCommand written over `message`, whose lists and seat maps keep their room: what a
    // sender of many messages reuses one buffer with (and, with `cache`, writes only what changed).
    void FillBaseCommand(CommandDTO& message, SnapshotCache* cache = nullptr) const;
    // GetBaseCommand as a validation_error with ErrorType `errorType` and reason "nevermind".
    CommandDTO GetErrorCommand(const std::string& errorType) const;
    // A new state with the initial values and the message's rules, roles, seats and cards (hands,
    // then table, discard pile, deck and the trump card when it has an id).
    static GameState CopyFromCommand(const CommandDTO& command);

    void AddPass(int position);
    bool HasPass(int position) const;
    // Puts the faces of `hand` onto the cards of the state with the same ids.
    static void SetHand(GameState& gameState, const std::vector<CardValue>& hand, int position);

    // A multi-line diagnostic text: passes, roles, flags, timer owner and podium seats.
    std::string ToString() const;

    bool operator==(const GameState&) const = default;
};

}  // namespace zavik
