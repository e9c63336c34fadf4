#pragma once
// One online game table of the local server: the seats of a room, the search for players with
// its pot, the confirmation, and then the match itself, played by the same rules engine the
// client runs offline. Server bots fill the seats nobody took, and play for a player whose
// socket went away until that player asks for the seat back.
//
// Every seat gets snapshots of its own: the deck and the other seats' hands are hidden, and the
// cards carry random ids that are new for every deal, so no id tells what a hidden card is. The
// table never trusts a client: the seat is the one the socket's user holds, and every move goes
// through the rules' checks for that seat (phase, turn, card ownership); a refused move changes
// nothing and is answered with `validation_error` to that seat alone.
//
// Flow: Search (players join and confirm; each stake goes into the pot) -> when the search time
// runs out, bots take the empty seats and the unconfirmed players have the confirmation time ->
// game_start -> the engine's match -> game_done, with the pot paid out by place and the rating
// changed in rating games. Players who leave before the deal get their stake back (a bot takes
// the seat once the confirmation runs); with no player left the room closes. The room's creator
// may start before the search ends and remove a player before the deal. A free room then plays
// its next game: after the rewards have had their time, the players who can pay the stake again
// are searching once more.
//
// Nobody stalls a table: the seat whose turn it is has the turn time; when it runs out the bot
// takes the seat over (a seat that may throw in but need not only passes, in the throw-in modes).
//
// Requests that may not be granted (a forced start by anyone but the creator, a kick after the
// deal, a gift to a bot) are refused with `validation_error` to the sender alone, as refused moves
// are: an error reply would make the client leave the match.
//
// Not thread-safe: the owner (GameTables) serialises every call.

#include "rules/GameState.h"
#include "rules/ICardIdScheme.h"
#include "rules/IChatItemSource.h"
#include "rules/IMatchMessageSink.h"
#include "rules/IScheduler.h"
#include "rules/SinglePlayerGame.h"
#include "rules/StupidRandomBot.h"
#include "rules/records/CommandDTO.h"
#include "server/tables/TableStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zavik::server::tables {

using SocketHandle = std::uint64_t;

// Who is told when a table's seats or phase change (the lobby's room counters and the players'
// lists of current games); any of them may be left empty.
struct TableActivity {
    std::function<void()> RoomsChanged;
    std::function<void(int64_t userId, int64_t roomId)> GameJoined;
    std::function<void(int64_t userId, int64_t roomId)> GameLeft;
};

class GameTable final : public IMatchMessageSink, public IStepTarget {
public:
    // Sends one match message to one socket.
    using Push = std::function<void(SocketHandle socket, const CommandDTO& message)>;

    static constexpr int kTimeForSearchMs = 20000;
    static constexpr int kTimeForConfirmationMs = 10000;
    static constexpr int kTimeForTurnMs = 20000;

    // Join refusals, as the table controller reads them.
    static constexpr int kCodeNoSeat = 4;       // the table is full or its game has begun
    static constexpr int kCodeNotAllowed = 5;   // wrong passcode, or no reservation for a rating table
    static constexpr int kCodeNoSuchTable = 6;  // no such room
    static constexpr int kCodeNoCurrency = 7;   // the balance does not cover the stake

    struct JoinAnswer {
        bool Success = false;
        int Code = 0;
        std::string Reason;
    };

    enum Step : StepId { SearchTimeoutStep = 1, ConfirmationTimeoutStep = 2, TurnTimeoutStep = 3, NextGameStep = 4 };

    GameTable(TableRules rules, IScheduler& scheduler, IRandomSource& random, TableStore& store, Push push,
              TableActivity activity = {});
    ~GameTable() override;
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    // Seats the user (or gives a seat back to a user who holds one) on that socket. The
    // passcode and reservation checks are the caller's; the seat and stake checks are here.
    JoinAnswer Join(int64_t userId, SocketHandle socket);
    // The socket left the table (`socketGone` false: the leave event) or went away.
    void Leave(SocketHandle socket, bool socketGone);

    // Requests of a seated socket; a socket without a seat is ignored.
    void Update(SocketHandle socket);
    void Draw(SocketHandle socket);
    void Fill(SocketHandle socket);
    void Confirm(SocketHandle socket);
    void RecoverControl(SocketHandle socket);
    void Hit(SocketHandle socket, std::string_view cardId);
    void Cover(SocketHandle socket, std::string_view cardId, int tablePosition);
    void Passing(SocketHandle socket, std::string_view cardId);
    void Pass(SocketHandle socket);
    void Grab(SocketHandle socket);
    // The room's creator starts the match now; bots take the empty seats.
    void ForceStart(SocketHandle socket);
    // The seat gives the match up: it takes the worst place still open (`place` can only lower
    // it), its hand goes to the discard pile and its seat is out.
    void ForceFinish(SocketHandle socket, int place);
    // The room's creator removes the player `kickId` (a user id) before the deal.
    void Kick(SocketHandle socket, const std::string& kickId);
    // A profile gift to a seated player, charged once; the answer is as for ChatMessage.
    int SendGift(SocketHandle socket, const GiftOrder& order);
    // A chat item at the table, shown to every seat the sender's included. A priced item is paid
    // first; the answer is the error code when the balance is short (5 coins, 6 chips, 10 gems),
    // else 0.
    int ChatMessage(SocketHandle socket, const std::string& receiverId, const std::string& codename);

    static constexpr int kCodeNoCoins = 5;
    static constexpr int kCodeNoChips = 6;
    static constexpr int kCodeNoGems = 10;

    // The seat of the socket, 0 when it holds none.
    int SeatOf(SocketHandle socket) const;
    int SeatOfUser(int64_t userId) const;
    bool IsFinished() const { return _finished; }
    // No player is left and the room has been closed.
    bool IsClosed() const { return _closed; }
    bool HasSockets() const;
    const GameState& State() const { return _game.State; }
    const TableRules& Rules() const { return _rules; }
    std::string GameId() const { return std::to_string(_rules.RoomId); }

    // The message seat `seat` receives for `event`: its own snapshot with the event's fields.
    CommandDTO SnapshotFor(int seat, const CommandDTO& event);

    // How long a finished free room waits before its next game: the rewards' time.
    double NextGameDelay() const { return 2.0 * _rules.RoomSize + 4; }

private:
    struct Seat {
        int64_t UserId = 0;  // 0: a server bot
        SocketHandle Socket = 0;
        bool Settled = false;
    };

    void CommandCallback(const CommandDTO& command) override;
    void RunStep(StepId step) override;

    void SearchTimeout();
    void ConfirmationTimeout();
    void TurnTimeout();
    void ArmTurnTimer();
    void NextGame();
    // The state of a table searching for players, with nobody seated.
    void ResetState();
    // Frees a seat before the deal: the stake comes back, the reservation goes, and the others
    // are told. With no player left the room closes.
    void Unseat(int seat, SocketHandle alsoTell);
    void SeatPlayer(int seat, int64_t userId, SocketHandle socket, const PlayerRow& row);
    void CloseIfEmpty();
    bool HasHumans() const;
    void Refuse(int seat, Command command, const char* reason);
    // The seat's cards go to the discard pile.
    void EmptyHand(int seat);
    // Goes on after a seat gave up: ends the round when nobody is left to play it against.
    void AfterSurrender();
    void StartGame();
    void TryStart();
    void FillWithBots();
    void Broadcast(const CommandDTO& event);
    void SendTo(int seat, const CommandDTO& event);
    void SortSeats();
    void RemoveFromPot(const std::string& playerId);
    void AwardPlaces(const std::vector<int>& out);
    // Places the surrendered seats whose place is due with this message.
    void PlaceSurrendered(CommandDTO& message);
    void LoseControl(int seat);
    void TellRoomsChanged();
    // Runs a move of the socket's seat through the engine; nothing when the socket holds no seat.
    template <class Move>
    void PlayerMove(SocketHandle socket, Command command, Move&& move);
    // Runs a move through the engine for `seat`.
    template <class Move>
    void MoveFor(int seat, Command command, Move&& move);

    TableRules _rules;
    IScheduler& _scheduler;
    IRandomSource& _random;
    TableStore& _store;
    Push _push;
    TableActivity _activity;
    OpaqueCardIds _cardIds;
    NoChatItems _chatItems;
    StupidRandomBot _bot;
    SinglePlayerGame _game;
    std::map<int, Seat> _seats;
    double _phaseEndsAt = 0;  // end of the search or of the confirmation time
    int _mover = 0;           // the seat whose move the engine is performing
    Command _moverCommand = Command::unknown;
    bool _finished = false;
    bool _closed = false;
    double _turnFloor = 0;          // no turn time-out before this time
    std::map<int, int> _gaveUp;     // seats that gave up the match, and their places
    std::vector<int> _surrendered;  // of those, the ones not yet announced (with fill_ready or game_done)
};

}  // namespace zavik::server::tables
