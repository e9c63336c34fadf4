#pragma once
// One match message: the kind of event together with a complete snapshot of the table as the
// receiving seat may see it (rules of the room, seats, every card by position, roles, passes,
// podium and pot) and the fields of the event itself (who acted, with which card, chat, error and
// reward data). Online it is read from the server's JSON; offline the engine builds it from its
// state. A message owns every list, map and record it holds: a copy is independent of the
// original and of the state it was built from.
//
// Optional texts are std::optional: a missing key leaves them absent, distinct from empty text.
// Optional numbers and flags simply keep 0 or false.

#include "rules/records/BankHistory.h"
#include "rules/records/CardValue.h"
#include "rules/records/Command.h"
#include "rules/records/GameMode.h"
#include "rules/records/GamePhase.h"
#include "rules/records/PlayerData.h"
#include "rules/records/PodiumElement.h"
#include "rules/records/SeatMap.h"
#include "rules/records/SourceJson.h"
#include "rules/records/TimerFor.h"

#include <optional>
#include <string>
#include <vector>

namespace zavik {

class CommandDTO {
public:
    zavik::Command Command = zavik::Command::unknown;
    std::string GameId;
    zavik::GamePhase GamePhase = zavik::GamePhase::Search;
    int RoomSize = 0;
    int DeckSize = 0;
    bool Perevodnoy = false;
    int Podkidnoy = 0;
    bool StepByStep = false;
    int TimeForSearch = 0;
    int TimeForConfirmation = 0;
    int TimeForTurn = 0;
    zavik::GameMode GameMode = zavik::GameMode::Rating;
    int CoinsBet = 0;
    int ChipsBet = 0;
    std::optional<zavik::BankHistory> BankHistory;  // absent when "bank_history" is missing
    int Position = 0;                               // the receiving seat
    SeatMap<PlayerData> PositionPlayer;
    CardSuit TrumpSuit = CardSuit::suit_I;
    zavik::CardValue SavedTrump;  // the trump card as turned up at the deal
    zavik::CardValue MinTrump;    // the lowest trump held at the deal
    zavik::CardValue Trump;       // the card still lying under the deck; all zero when none
    std::vector<zavik::CardValue> Deck;
    std::vector<zavik::CardValue> Hands;
    std::vector<zavik::CardValue> Table;
    std::vector<zavik::CardValue> Muck;
    int CurrentAttacker = 0;
    int Attacker = 0;
    int SecondAttacker = 0;
    int Defender = 0;
    std::vector<zavik::CardValue> FilledCards;  // every card with "filled" set, at any position
    bool CardsGrabbed = false;
    std::vector<int> Pass;
    bool FirstAttack = false;
    bool FirstDraw = false;
    bool GameDone = false;
    TimerFor GameTimerFor = TimerFor::none;
    int TimeLeft = 0;
    std::vector<int> PlayersOut;
    std::optional<std::string> SenderId;
    std::optional<std::string> ReceiverId;
    std::optional<std::string> Codename;
    std::optional<std::string> ChatImage;
    std::optional<std::string> ChatType;  // "phrase", "smile", "gift", "profile_gift"
    SeatMap<PodiumElement> Podium;
    SeatMap<int> ConfirmationTimeLeft;
    int Sender = 0;
    zavik::CardValue CardValue;  // the card of the move, as it lies on the table
    int RecoverPlayerPosition = 0;
    zavik::Command ErrorCommand = zavik::Command::unknown;
    std::optional<std::string> ErrorReason;
    std::optional<std::string> ErrorType;
    int ErrorCode = 0;
    double TimeScale = 1;  // not in JSON
    bool Priv = false;
    bool Anon = false;
    std::optional<std::string> SkinTable;
    std::optional<std::string> SkinDeck;
    std::optional<std::string> SkinCardBack;
    SourceJson Source;

    // An empty message: every field unset, no lists.
    CommandDTO() = default;

    // Reads a message; on failure *ok is false and the fields read so far are kept.
    explicit CommandDTO(const engine::JsonNode& node, bool* ok = nullptr, std::string* error = nullptr);

    // Fills every field from a message object. Fails (false, with the reason in *error) on a
    // "trump_suit" or "timer_for" that names no member, on a card whose "rank" or "suit" names
    // no member, and on two players at one "position". An unknown command is no failure.
    bool Parse(const engine::JsonNode& node, std::string* error = nullptr);

    // The message object, keys in the order of the fields; what Parse reads back to the same
    // message. The cards go out in one "cards" array.
    engine::JsonNode ToJson() const;

    bool IsContainPassForPlayer(int position) const;
    bool IsWinner(int position) const { return Podium.Contains(position); }
    bool HasPlayer(std::string_view playerId) const;
    int GetPlayerPosition(std::string_view playerId) const;
    std::vector<zavik::CardValue> GetHand(int position) const;
    bool IsPlayerOut(int position) const;
    int GetTotalCoinsReward() const;
    int GetTotalChipsReward() const;
    // The seat whose place equals the room size (the loser); -1 when none.
    int GetZavik() const;

    bool operator==(const CommandDTO&) const = default;
};

}  // namespace zavik
