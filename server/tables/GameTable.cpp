/*
 * Runs one card table on the server, from the search for players through the confirmation and the
 * match to the next game of a free room. SeatOf turns a socket into a seat; moves go through
 * PlayerMove and MoveFor to the engine in _game, whose commands come back through CommandCallback
 * and are pushed to each seat as its own snapshot. Time passes through scheduled steps that
 * RunStep dispatches. _seats holds users and sockets while _game.State.PositionPlayer holds what
 * clients see, and both must gain and lose a seat together.
 */
#include "server/tables/GameTable.h"

#include "rules/GameHelper.h"
#include "rules/ValidationHelper.h"
#include "rules/records/League.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace zavik::server::tables {

namespace {

// Names of the server's bots, by seat.
constexpr const char* kBotNames[] = {"Alex", "Robin", "Sam", "Kim", "Lee", "Max"};

bool BeforeStart(GamePhase phase) {
    return phase == GamePhase::Search || phase == GamePhase::Confirmation;
}

// The seat travels in RecoverPlayerPosition for joins, leaves, confirmations and control changes
// alike; the default 0 names no seat.
CommandDTO Event(Command command, int seat = 0) {
    CommandDTO e;
    e.Command = command;
    e.RecoverPlayerPosition = seat;
    return e;
}

}  // namespace

// The search clock starts with the table itself, before anyone has joined. _phaseEndsAt marks the
// same moment as the scheduled step, because SnapshotFor computes the clients' countdown from it.
GameTable::GameTable(TableRules rules, IScheduler& scheduler, IRandomSource& random, TableStore& store, Push push,
                     TableActivity activity)
    : _rules(std::move(rules)),
      _scheduler(scheduler),
      _random(random),
      _store(store),
      _push(std::move(push)),
      _activity(std::move(activity)),
      _cardIds(random),
      _bot(random),
      _game(scheduler, random, _cardIds, _chatItems) {
    ResetState();
    _phaseEndsAt = _scheduler.Now() + kTimeForSearchMs / 1000.0;
    _scheduler.Schedule(*this, SearchTimeoutStep, kTimeForSearchMs / 1000.0);
}

// Writes a fresh state and drops every seat, so a caller that wants to keep players must copy
// _seats first, as NextGame does. _gaveUp, _turnFloor and _finished are not touched here and are
// left to NextGame.
void GameTable::ResetState() {
    GameState s;
    s.GameId = GameId();
    s.GamePhase = GamePhase::Search;
    s.RoomSize = _rules.RoomSize;
    s.DeckSize = _rules.DeckSize;
    s.Perevodnoy = _rules.Perevodnoy;
    s.Podkidnoy = _rules.Podkidnoy;
    s.StepByStep = _rules.StepByStep;
    s.TimeForConfirmation = kTimeForConfirmationMs;
    s.TimeForTurn = kTimeForTurnMs;
    s.GameMode = _rules.GameMode;
    s.CoinsBet = _rules.GameMode == GameMode::Rating ? _rules.CoinsBet : 0;
    s.ChipsBet = _rules.GameMode == GameMode::Free ? _rules.ChipsBet : 0;
    s.Position = 1;
    s.TimeScale = 1;
    s.BankHistory.Items.clear();
    _game.State = std::move(s);
    _seats.clear();
    _surrendered.clear();
}

// The scheduler's steps refer to this table, so they must be gone before it is.
GameTable::~GameTable() {
    _scheduler.CancelAll(*this);
}

// --- seats ------------------------------------------------------------------------------------

int GameTable::SeatOf(SocketHandle socket) const {
    // Seats count from 1, so a result of 0 means no seat. Bots and disconnected players have
    // socket 0, and without this check a zero handle would match one of them.
    if (socket == 0) return 0;
    for (const auto& [seat, s] : _seats)
        if (s.Socket == socket) return seat;
    return 0;
}

int GameTable::SeatOfUser(int64_t userId) const {
    for (const auto& [seat, s] : _seats)
        if (s.UserId != 0 && s.UserId == userId) return seat;
    return 0;
}

bool GameTable::HasSockets() const {
    return std::any_of(_seats.begin(), _seats.end(), [](const auto& e) { return e.second.Socket != 0; });
}

// Rebuilds PositionPlayer in seat order: when seat 2 is freed and taken again, the order is 1, 2,
// 3 and not 1, 3, 2. The entries are removed and set anew, so fetch pointers from
// PositionPlayer.Find again after this call.
void GameTable::SortSeats() {
    std::vector<std::pair<int, PlayerData>> seats;
    for (const auto& [seat, player] : _game.State.PositionPlayer) seats.emplace_back(seat, player);
    std::sort(seats.begin(), seats.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    _game.State.PositionPlayer.clear();
    for (auto& [seat, player] : seats) _game.State.PositionPlayer.Set(seat, std::move(player));
}

// A user who already has a seat gets it back on the new socket, in any phase and without a second
// stake. A new player takes the lowest free seat, and only before the start. The stake is taken
// after every check that can refuse, so no refusal here has to pay it back.
GameTable::JoinAnswer GameTable::Join(int64_t userId, SocketHandle socket) {
    GameState& s = _game.State;
    if (const int seat = SeatOfUser(userId)) {
        // The seat is kept through a lost connection; a bot may be playing it until the player
        // asks for it back.
        _seats[seat].Socket = socket;
        if (PlayerData* p = s.PositionPlayer.Find(seat); p && !p->ControlledByBot) p->Online = true;
        return {true, 0, {}};
    }
    if (_finished || !BeforeStart(s.GamePhase)) return {false, kCodeNoSeat, "the game has begun"};
    int seat = 0;
    for (int i = 1; i <= _rules.RoomSize && seat == 0; ++i)
        if (!_seats.contains(i)) seat = i;
    if (seat == 0) return {false, kCodeNoSeat, "the table is full"};
    // Read before PayStake, so the row still holds the balance without the stake taken off;
    // SeatPlayer relies on that.
    std::optional<PlayerRow> row = _store.Player(userId);
    if (!row) return {false, kCodeNoSuchTable, "no such player"};
    if (!_store.PayStake(_rules.RoomId, userId, _rules.GameMode, _rules.Stake()))
        return {false, kCodeNoCurrency, "not enough currency"};
    SeatPlayer(seat, userId, socket, *row);
    Broadcast(Event(Command::player_joined, seat));
    if (_activity.GameJoined) _activity.GameJoined(userId, _rules.RoomId);
    TellRoomsChanged();
    return {true, 0, {}};
}

void GameTable::SeatPlayer(int seat, int64_t userId, SocketHandle socket, const PlayerRow& row) {
    GameState& s = _game.State;
    const int stake = _rules.Stake();
    PlayerData p;
    p.Id = std::to_string(userId);
    p.UserName = row.UserName;
    p.Country = row.Country.empty() ? "none" : row.Country;
    p.Avatar = row.Avatar;
    p.AvatarThumb = row.AvatarThumb.empty() ? "none" : row.AvatarThumb;
    // The row is older than the payment, so the stake is taken off here: 500 chips and a stake of
    // 100 show as 400. A rating stake is in coins and leaves the chips as they are.
    p.Chips = static_cast<int>(row.Chips - (_rules.GameMode == GameMode::Free ? stake : 0));
    p.Position = seat;
    p.ControlledByBot = false;
    p.IsBot = false;
    p.Confirm = false;
    p.Online = true;
    p.League = static_cast<League>(std::clamp(row.League, 0, 6));
    p.Division = row.Division;
    p.AvatarFrameId = row.AvatarFrameId.empty() ? "-1" : row.AvatarFrameId;
    s.PositionPlayer.Set(seat, p);
    SortSeats();

    // AwardPlaces sums these items to get the pot and RemoveFromPot finds them by PlayerId, so
    // each seat needs exactly one.
    BankHistoryItem item;
    item.PlayerId = p.Id;
    item.Username = p.UserName;
    (_rules.GameMode == GameMode::Rating ? item.CoinsAmount : item.ChipsAmount) = stake;
    item.InGame = true;
    s.BankHistory.Items.push_back(item);
    _seats[seat] = Seat{userId, socket, false};
}

void GameTable::RemoveFromPot(const std::string& playerId) {
    auto& items = _game.State.BankHistory.Items;
    items.erase(
        std::remove_if(items.begin(), items.end(), [&](const BankHistoryItem& i) { return i.PlayerId == playerId; }),
        items.end());
}

// Clears the socket first, so no later push goes to it. Before the start a lost connection keeps
// the seat and a deliberate leave frees it; during the match the user keeps the seat but a bot
// plays it. Once the game is finished nothing more happens here, and NextGame drops the seat
// because its socket is 0.
void GameTable::Leave(SocketHandle socket, bool socketGone) {
    const int seat = SeatOf(socket);
    if (seat == 0) return;
    Seat& st = _seats[seat];
    st.Socket = 0;
    GameState& s = _game.State;
    PlayerData* p = s.PositionPlayer.Find(seat);
    if (!p) return;
    if (_finished) return;
    if (BeforeStart(s.GamePhase)) {
        if (socketGone) {
            // The player may come back before the game begins; the seat waits.
            p->Online = false;
            return;
        }
        // Left for good: the stake comes back and the seat is free again (during the
        // confirmation a bot takes it, as the search does for the empty seats).
        Unseat(seat, 0);
        // Unseat closes the table when the last human leaves the confirmation, hence the check on
        // _closed.
        if (!_closed && s.GamePhase == GamePhase::Confirmation) FillWithBots();
        return;
    }
    LoseControl(seat);
}

// Frees a seat before the start. The stake goes back and the player disappears from the pot, the
// state and _seats before the others are told, so their snapshots already show the free seat.
void GameTable::Unseat(int seat, SocketHandle alsoTell) {
    GameState& s = _game.State;
    const PlayerData* p = s.PositionPlayer.Find(seat);
    auto st = _seats.find(seat);
    if (!p || st == _seats.end()) return;
    // Copied because the seat's entry is erased before GameLeft needs the id.
    const int64_t userId = st->second.UserId;
    const std::string playerId = p->Id;
    if (userId != 0) {
        _store.ReturnStake(_rules.RoomId, userId);
        _store.Unreserve(_rules.RoomId, userId);
    }
    RemoveFromPot(playerId);
    s.PositionPlayer.Remove(seat);
    s.ConfirmationTimeLeft.Remove(seat);
    _seats.erase(st);
    const CommandDTO left = Event(Command::player_left, seat);
    Broadcast(left);
    // The seat is no longer in _seats, so Broadcast misses a kicked player, who is told here
    // through the socket the caller passed.
    if (alsoTell != 0) _push(alsoTell, SnapshotFor(seat, left));
    if (userId != 0 && _activity.GameLeft) _activity.GameLeft(userId, _rules.RoomId);
    TellRoomsChanged();
    CloseIfEmpty();
}

bool GameTable::HasHumans() const {
    return std::any_of(_seats.begin(), _seats.end(), [](const auto& e) { return e.second.UserId != 0; });
}

// Sets _finished as well as _closed, because Join, PlayerMove and the search, confirmation and
// turn timeouts test _finished alone.
void GameTable::CloseIfEmpty() {
    // Only bots are left once the search has filled the seats: nobody is there to play for.
    if (_closed || HasHumans() || _game.State.GamePhase == GamePhase::Search) return;
    _scheduler.CancelAll(*this);
    _game.Terminate();
    _store.CloseRoom(_rules.RoomId);
    _closed = true;
    _finished = true;
    TellRoomsChanged();
}

void GameTable::TellRoomsChanged() {
    if (_activity.RoomsChanged) _activity.RoomsChanged();
}

// Hands the seat to the bot while its user keeps it, so SeatOfUser still finds the player on a
// return. A seat that a bot already plays is left alone, so the event is sent once. The bot's
// tasks are run at once, as the table may be waiting for this very seat.
void GameTable::LoseControl(int seat) {
    PlayerData* p = _game.State.PositionPlayer.Find(seat);
    if (!p || p->ControlledByBot) return;
    p->ControlledByBot = true;
    p->Bot = &_bot;
    p->Online = false;
    Broadcast(Event(Command::lost_control, seat));
    if (_game.IsRunning()) _game.RunTasksForBots();
}

void GameTable::RecoverControl(SocketHandle socket) {
    const int seat = SeatOf(socket);
    PlayerData* p = seat ? _game.State.PositionPlayer.Find(seat) : nullptr;
    if (!p || p->IsBot || !p->ControlledByBot || _finished) return;
    p->ControlledByBot = false;
    p->Bot = nullptr;
    p->Online = true;
    // The player has a whole turn before the bot takes the seat again.
    _turnFloor = _scheduler.Now() + _game.State.TimeForTurn / 1000.0;
    Broadcast(Event(Command::recover_control, seat));
    // A bot step already scheduled for this seat is dropped and the next one chosen again.
    if (_game.IsRunning()) _game.RunTasksForBots();
    // Comes after _turnFloor is set, since ArmTurnTimer takes the later of the two deadlines.
    ArmTurnTimer();
}

// --- search and confirmation ------------------------------------------------------------------

void GameTable::RunStep(StepId step) {
    // Each handler checks the phase or the finished flag again, because the table may have moved
    // on since the step was scheduled.
    switch (step) {
        case SearchTimeoutStep: SearchTimeout(); break;
        case ConfirmationTimeoutStep: ConfirmationTimeout(); break;
        case TurnTimeoutStep: TurnTimeout(); break;
        case NextGameStep: NextGame(); break;
        default: break;
    }
}

// Accepted during the search too, so a full table whose players are all ready starts without
// waiting for a timeout. A second confirmation is ignored.
void GameTable::Confirm(SocketHandle socket) {
    const int seat = SeatOf(socket);
    PlayerData* p = seat ? _game.State.PositionPlayer.Find(seat) : nullptr;
    if (!p || !BeforeStart(_game.State.GamePhase) || p->Confirm) return;
    p->Confirm = true;
    Broadcast(Event(Command::confirm, seat));
    TryStart();
}

// Needs every seat filled as well as confirmed: in a room of 4, three ready players still wait for
// a fourth, who may be a bot from SearchTimeout.
void GameTable::TryStart() {
    const GameState& s = _game.State;
    if (static_cast<int>(s.PositionPlayer.size()) < _rules.RoomSize) return;
    for (const auto& [seat, p] : s.PositionPlayer)
        if (!p.Confirm) return;
    StartGame();
}

// A seat whose player is disconnected still has its entry in _seats and is kept. Bots come already
// confirmed, so they do not hold up TryStart, and their user id 0 keeps the store from being asked
// to pay them.
void GameTable::FillWithBots() {
    GameState& s = _game.State;
    for (int seat = 1; seat <= _rules.RoomSize; ++seat) {
        if (_seats.contains(seat)) continue;
        PlayerData bot;
        bot.Id = "bot-" + GameId() + "-" + std::to_string(seat);
        // Names follow the seat and start over after six: seat 1 is Alex, seat 6 is Max, and a
        // seat 7 would be Alex again.
        bot.UserName = kBotNames[(seat - 1) % std::size(kBotNames)];
        bot.Country = "none";
        bot.AvatarThumb = "none";
        bot.Position = seat;
        bot.ControlledByBot = true;
        bot.IsBot = true;
        bot.Confirm = true;
        bot.Online = true;
        bot.Bot = &_bot;
        bot.Division = 1;
        bot.AvatarFrameId = "-1";
        s.PositionPlayer.Set(seat, bot);
        SortSeats();
        // A bot's stake counts in the pot although no balance is charged for it: two players and
        // two bots at a stake of 100 play for 400.
        BankHistoryItem item;
        item.PlayerId = bot.Id;
        item.Username = bot.UserName;
        (_rules.GameMode == GameMode::Rating ? item.CoinsAmount : item.ChipsAmount) = _rules.Stake();
        item.InGame = true;
        s.BankHistory.Items.push_back(item);
        _seats[seat] = Seat{0, 0, false};
        Broadcast(Event(Command::player_joined, seat));
    }
}

void GameTable::SearchTimeout() {
    if (!BeforeStart(_game.State.GamePhase) || _finished) return;
    FillWithBots();
    TryStart();
    // If everyone was ready, TryStart has begun the match and the phase has moved on, so no
    // confirmation time is needed.
    if (!BeforeStart(_game.State.GamePhase)) return;
    // Somebody has not confirmed yet: the confirmation time runs. The room is no longer open to
    // the rating join, whose players would find no seat.
    _game.State.GamePhase = GamePhase::Confirmation;
    _store.SetRoomPhase(_rules.RoomId, static_cast<int>(GamePhase::Confirmation));
    _phaseEndsAt = _scheduler.Now() + kTimeForConfirmationMs / 1000.0;
    _scheduler.Schedule(*this, ConfirmationTimeoutStep, kTimeForConfirmationMs / 1000.0);
    Broadcast(Event(Command::update_game));
}

void GameTable::ConfirmationTimeout() {
    if (_game.State.GamePhase != GamePhase::Confirmation || _finished) return;
    StartGame();
}

// Reached from the last confirmation, the confirmation timeout or the creator's force start, so
// either timeout may still be pending and both are cancelled. Callers must have filled every seat;
// missing confirmations are set here.
void GameTable::StartGame() {
    _scheduler.Cancel(*this, SearchTimeoutStep);
    _scheduler.Cancel(*this, ConfirmationTimeoutStep);
    GameState& s = _game.State;
    for (auto& [seat, p] : s.PositionPlayer) {
        p.Confirm = true;
        const Seat& st = _seats[seat];
        if (st.UserId != 0 && st.Socket == 0) {
            // Gone before the deal: a bot plays the seat until the player is back.
            p.ControlledByBot = true;
            p.Bot = &_bot;
            p.Online = false;
        }
    }
    s.ConfirmationTimeLeft.clear();
    s.GamePhase = GamePhase::PrepareGame;
    _store.SetRoomPhase(_rules.RoomId, static_cast<int>(GamePhase::PrepareGame));
    Broadcast(Event(Command::game_start));
    TellRoomsChanged();
    // s refers to the engine's own State, so Init gets a separate copy and not the object it works
    // on. Passing this makes CommandCallback the receiver of the engine's commands.
    GameState start = s;
    _game.Init(std::move(start), this);
}

// --- the match --------------------------------------------------------------------------------

void GameTable::AwardPlaces(const std::vector<int>& out) {
    // Pays the seats in out that stand on the podium. Settled keeps a seat that is named again in
    // a later command from being paid twice. The places must be final, so PlaceSurrendered runs
    // first.
    GameState& s = _game.State;
    const int n = _rules.RoomSize;
    int pot = 0;
    for (const BankHistoryItem& i : s.BankHistory.Items)
        pot += _rules.GameMode == GameMode::Rating ? i.CoinsAmount : i.ChipsAmount;
    // Every seat but the loser takes an equal share of the pot; the first place also takes
    // what does not divide.
    const int share = n > 1 ? pot / (n - 1) : pot;
    for (int seat : out) {
        PodiumElement* e = seat > 0 ? s.Podium.Find(seat) : nullptr;
        auto st = _seats.find(seat);
        if (!e || st == _seats.end() || st->second.Settled) continue;
        const bool win = e->Place < n;
        // Four seats at a stake of 100 make a pot of 400 and a share of 133: places 2 and 3 get
        // 133, place 1 gets 134 with the odd one, and place 4 gets nothing.
        const int reward = win ? share + (e->Place == 1 ? pot - share * (n - 1) : 0) : 0;
        // The gain falls evenly from the top: with four seats, places 1, 2 and 3 get 20, 13 and 7,
        // and the last loses 20. For a user the store's answer replaces this figure below.
        int ratingDiff = 0;
        if (_rules.GameMode == GameMode::Rating)
            ratingDiff = win ? static_cast<int>(std::lround(20.0 * (n - e->Place) / std::max(1, n - 1))) : -20;
        (_rules.GameMode == GameMode::Rating ? e->RewardCoins : e->RewardChips) = reward;
        e->RatingDiff = ratingDiff;
        e->Win = win;
        st->second.Settled = true;
        // Bots have no account: their reward shows on the podium but is not paid to anyone.
        if (const int64_t user = st->second.UserId) {
            const GameResult result = _store.SettleStake(_rules.RoomId, user, _rules.GameMode, reward, ratingDiff, win);
            e->RatingDiff = result.RatingDiff;
            e->Promo = result.Promo;
        }
    }
}

// Fixes the places before anything is paid and adds the seats that gave up to PlayersOut, without
// naming one twice. If seat 3 of four gave up, it holds place 4 and the others are numbered from 1
// in the engine's order.
void GameTable::PlaceSurrendered(CommandDTO& message) {
    if (_gaveUp.empty()) return;
    // The seats that gave up hold the worst places; the others are placed from the top in the
    // order the engine placed them.
    GameState& s = _game.State;
    std::vector<std::pair<int, int>> placed;  // engine's place, seat
    for (const auto& [seat, e] : s.Podium)
        if (!_gaveUp.contains(seat)) placed.emplace_back(e.Place, seat);
    std::sort(placed.begin(), placed.end());
    int place = 1;
    for (const auto& [ignored, seat] : placed) s.Podium.Find(seat)->Place = place++;
    for (const auto& [seat, worst] : _gaveUp)
        if (PodiumElement* e = s.Podium.Find(seat)) e->Place = worst;
    for (int seat : _surrendered)
        if (std::find(message.PlayersOut.begin(), message.PlayersOut.end(), seat) == message.PlayersOut.end())
            message.PlayersOut.push_back(seat);
    // Emptying the list also lets SnapshotFor show these seats on the podium, which it held back
    // until now.
    _surrendered.clear();
}

// Receives the engine's commands. Errors go to one seat, fill_ready and game_done are settled
// before they are sent, and the rest is broadcast as it comes. The turn timer is then set for the
// state the command left behind.
void GameTable::CommandCallback(const CommandDTO& command) {
    if (command.Command == Command::validation_error) {
        // A refused move concerns its sender alone.
        if (_mover == 0) return;
        // _mover is set only while MoveFor runs, so it names the seat that sent the refused move.
        CommandDTO e = command;
        e.ErrorCommand = _moverCommand;
        SendTo(_mover, e);
        return;
    }
    if (command.Command == Command::draw_ready || command.Command == Command::start_attack) {
        // Seats that gave up before the deal hold no cards.
        for (const auto& [seat, place] : _gaveUp) EmptyHand(seat);
    }
    if (command.Command == Command::fill_ready || command.Command == Command::game_done) {
        // The order counts: places are fixed first, rewards are worked out from the places, and
        // the broadcast then carries both. The copy is needed because PlaceSurrendered may add
        // seats to the message.
        CommandDTO placed = command;
        PlaceSurrendered(placed);
        AwardPlaces(placed.PlayersOut);
        if (placed.Command == Command::game_done) {
            _finished = true;
            _scheduler.Cancel(*this, TurnTimeoutStep);
            _store.SetRoomPhase(_rules.RoomId, static_cast<int>(GamePhase::GameDone));
        }
        Broadcast(placed);
        ArmTurnTimer();
        if (placed.Command == Command::game_done) {
            // Every user is reported as having left, and NextGame reports those who play on as
            // joined again.
            for (const auto& [seat, st] : _seats)
                if (st.UserId != 0 && _activity.GameLeft) _activity.GameLeft(st.UserId, _rules.RoomId);
            TellRoomsChanged();
            // A free room goes on with its next game once the rewards have been shown.
            if (_rules.GameMode == GameMode::Free) _scheduler.Schedule(*this, NextGameStep, NextGameDelay());
        }
        return;
    }
    Broadcast(command);
    // Comes before the timer is armed: if the round cannot be played after the surrenders,
    // AfterSurrender moves the phase on and ArmTurnTimer then sets nothing.
    if (command.Command == Command::start_attack && !_gaveUp.empty()) AfterSurrender();
    ArmTurnTimer();
}

// --- turn time-outs ---------------------------------------------------------------------------

void GameTable::ArmTurnTimer() {
    const GameState& s = _game.State;
    // Cancelled before the checks, so at most one turn timeout is pending and a state without a
    // timer has none.
    _scheduler.Cancel(*this, TurnTimeoutStep);
    if (!_game.IsRunning() || _finished || s.GamePhase != GamePhase::Action || s.GameTimerFor == TimerFor::none) return;
    // A player who took the seat back has a whole turn before the bot takes it again.
    const double deadline = std::max(s.GameTimerStartedAt + s.TimeForTurn / 1000.0, _turnFloor);
    // With a turn of 30000 ms begun at 100, the timeout falls at 130; a player who takes the seat
    // back at 125 moves it to 155 through _turnFloor. A deadline already past gives a delay of 0.
    _scheduler.Schedule(*this, TurnTimeoutStep, std::max(0.0, deadline - _scheduler.Now()));
}

// Collects the seats first and acts afterwards, because a pass or a change of control alters the
// state these tests read.
void GameTable::TurnTimeout() {
    GameState& s = _game.State;
    if (!_game.IsRunning() || _finished || s.GamePhase != GamePhase::Action) return;
    // The seats whose move the table waits for, played by their players.
    std::vector<int> waiting;
    auto byPlayer = [&](int seat) {
        const PlayerData* p = s.PositionPlayer.Find(seat);
        return p && !p->ControlledByBot && !s.Podium.Contains(seat);
    };
    if (s.GameTimerFor == TimerFor::defend) {
        if (GameHelper::IsDefendAllowed(s, s.Defender) && byPlayer(s.Defender)) waiting.push_back(s.Defender);
    } else if (s.GameTimerFor == TimerFor::attack) {
        for (const auto& [seat, p] : s.PositionPlayer)
            if (seat != s.Defender && byPlayer(seat) && GameHelper::IsAttackAllowed(s, seat) &&
                s.Cards.HandCount(seat) > 0 && !GameHelper::HasPass(s, seat))
                waiting.push_back(seat);
    }
    for (int seat : waiting) {
        // Checked again for each seat, as the action of the one before may have ended the round or
        // the match.
        if (!_game.IsRunning() || s.GamePhase != GamePhase::Action) return;
        // In the throw-in modes a seat that may throw in but need not simply passes.
        const int saved = s.Position;
        // ValidatePass judges the seat in Position, so the seat is put there for the call and the
        // old value is restored at once.
        s.Position = seat;
        const bool mayPass = _rules.Podkidnoy > 0 && seat != s.Defender && ValidationHelper::ValidatePass(s);
        s.Position = saved;
        if (mayPass)
            MoveFor(seat, Command::pass, [&] { _game.Pass(); });
        else
            LoseControl(seat);
    }
}

// --- the next game of a free room ---------------------------------------------------------------

void GameTable::NextGame() {
    if (!_finished || _closed || _rules.GameMode != GameMode::Free) return;
    // Copied before ResetState clears _seats. Bots are not carried over; the next SearchTimeout
    // brings new ones for the seats still free.
    std::vector<std::pair<int, Seat>> players;
    for (const auto& [seat, st] : _seats)
        if (st.UserId != 0) players.emplace_back(seat, st);
    _game.Terminate();
    ResetState();
    // Left in place, the old entries would make CommandCallback empty those seats' hands at the
    // next deal.
    _gaveUp.clear();
    _turnFloor = 0;
    // Everyone still at the table who can pay the stake again searches with the same seat;
    // the others are left out and charged nothing.
    std::vector<std::pair<int64_t, SocketHandle>> leftOut;
    for (const auto& [seat, st] : players) {
        // A user without a socket is not looked up, so PayStake is not reached and nothing is
        // charged. The row is again read before the payment, as SeatPlayer expects.
        std::optional<PlayerRow> row = st.Socket != 0 ? _store.Player(st.UserId) : std::nullopt;
        if (row && _store.PayStake(_rules.RoomId, st.UserId, _rules.GameMode, _rules.Stake()))
            SeatPlayer(seat, st.UserId, st.Socket, *row);
        else
            leftOut.emplace_back(st.UserId, st.Socket);
    }
    for (const auto& [user, socket] : leftOut) _store.Unreserve(_rules.RoomId, user);
    const CommandDTO next = Event(Command::wait_for_other);
    if (!HasHumans()) {
        _store.CloseRoom(_rules.RoomId);
        _closed = true;
    } else {
        _finished = false;
        _store.SetRoomPhase(_rules.RoomId, static_cast<int>(GamePhase::Search));
        _phaseEndsAt = _scheduler.Now() + kTimeForSearchMs / 1000.0;
        _scheduler.Schedule(*this, SearchTimeoutStep, kTimeForSearchMs / 1000.0);
        Broadcast(next);
        for (const auto& [seat, st] : _seats)
            if (st.UserId != 0 && _activity.GameJoined) _activity.GameJoined(st.UserId, _rules.RoomId);
    }
    // Who is left out sees the next search without its seat, and leaves.
    for (const auto& [user, socket] : leftOut)
        if (socket != 0) _push(socket, SnapshotFor(0, next));
    TellRoomsChanged();
}

// --- requests of the room's creator and of the seats ---------------------------------------------

void GameTable::Refuse(int seat, Command command, const char* reason) {
    CommandDTO e = Event(Command::validation_error);
    e.ErrorType = std::string("validation_error");
    e.ErrorReason = std::string(reason);
    e.ErrorCommand = command;
    SendTo(seat, e);
}

void GameTable::ForceStart(SocketHandle socket) {
    const int seat = SeatOf(socket);
    if (seat == 0) return;
    if (_seats[seat].UserId != _rules.Owner || _finished || !BeforeStart(_game.State.GamePhase)) {
        Refuse(seat, Command::force_start, "only the room's creator starts before the search ends");
        return;
    }
    FillWithBots();
    StartGame();
}

void GameTable::Kick(SocketHandle socket, const std::string& kickId) {
    const int seat = SeatOf(socket);
    if (seat == 0) return;
    int64_t target = 0;
    // The whole text must be a positive number: "12a" fails because parsing stops before its end,
    // and a bot's id begins with "bot-", so bots cannot be kicked.
    auto [end, ec] = std::from_chars(kickId.data(), kickId.data() + kickId.size(), target);
    const bool isId = ec == std::errc() && end == kickId.data() + kickId.size() && target > 0;
    const int targetSeat = isId ? SeatOfUser(target) : 0;
    if (_seats[seat].UserId != _rules.Owner || _finished || !BeforeStart(_game.State.GamePhase) || targetSeat == 0 ||
        targetSeat == seat) {
        Refuse(seat, Command::kick, "only the room's creator removes another player before the game");
        return;
    }
    _store.Kick(_rules.RoomId, target);
    // The socket is read as an argument before Unseat erases the entry it comes from, so the
    // kicked player can still be told.
    Unseat(targetSeat, _seats[targetSeat].Socket);
    if (!_closed && _game.State.GamePhase == GamePhase::Confirmation) FillWithBots();
}

// The cards move to the muck and are not erased, so the list keeps its length and its indexes.
void GameTable::EmptyHand(int seat) {
    CardList& cards = _game.State.Cards;
    const int hand = kPositionHandBase + seat;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards.Cell(i).Position == hand) cards.SetPosition(i, kPositionMuck);
}

// Puts the seat on the podium, empties its hand and lets AfterSurrender decide whether the round
// can go on. The stake stays in the pot, and the seat is settled when CommandCallback next handles
// fill_ready or game_done.
void GameTable::ForceFinish(SocketHandle socket, int /*place*/) {
    const int seat = SeatOf(socket);
    if (seat == 0) return;
    GameState& s = _game.State;
    if (!_game.IsRunning() || _finished || BeforeStart(s.GamePhase) || s.GamePhase == GamePhase::GameDone ||
        s.Podium.Contains(seat)) {
        Refuse(seat, Command::force_finish, "no game to give up");
        return;
    }
    // The worst place nobody has taken yet, whatever the client asked for: the places from the
    // bottom go to the seats that gave up, in turn.
    const int worst = _rules.RoomSize - static_cast<int>(_gaveUp.size());
    // The count is taken before this entry is added: at a table of four the first to give up gets
    // place 4 and the second place 3.
    _gaveUp[seat] = worst;
    _surrendered.push_back(seat);
    EmptyHand(seat);
    s.Podium.Set(seat, PodiumElement(seat, worst));
    if (s.Defender == seat) s.CardsGrabbed = false;
    AfterSurrender();
}

// Ends a round that cannot go on, and otherwise wakes the bots. Before the deal neither branch
// applies, and CommandCallback calls this again at start_attack.
void GameTable::AfterSurrender() {
    GameState& s = _game.State;
    const double ts = s.TimeScale;
    if (s.GamePhase == GamePhase::Action) {
        // The turn passes on from a seat that has nothing left to lay.
        GameHelper::CheckFirstAttack(s);
        GameHelper::CheckCurrentAttacker(s);
        // Cards on the table mean the round is already under way; with none, some seat other than
        // the defender's must be allowed to attack.
        bool canLead = s.Cards.TableCount() > 0;
        for (const auto& [seat, p] : s.PositionPlayer)
            canLead =
                canLead || (seat != s.Defender && !s.Podium.Contains(seat) && GameHelper::IsAttackAllowed(s, seat));
        const bool over = s.Podium.Contains(s.Defender) || GameHelper::ActivePlayersCount(s) < 2 || !canLead ||
                          GameHelper::CheckCardsOut(s);
        if (!over) {
            _game.RunTasksForBots();
            return;
        }
        // Nobody is left to play this round against: it ends as a round does.
        _game.StopTasksForBots();
        // The timer goes and the phase leaves Action before the next step is scheduled, so no turn
        // timeout acts on a seat during the pause.
        _scheduler.Cancel(*this, TurnTimeoutStep);
        s.GamePhase = GamePhase::FillCards;
        // At the TimeScale of 1 that ResetState sets, the pause is 2.5 seconds; below 0.9 it is
        // the scale itself, so 0.1 gives 0.1 seconds.
        _scheduler.Schedule(_game, SinglePlayerGame::AttackDoneStep, ts < 0.9 ? ts : 2.5 * ts);
    } else if (s.GamePhase == GamePhase::FillCards && GameHelper::ActivePlayersCount(s) < 2) {
        // The next round would have one seat: the match ends instead.
        _scheduler.Cancel(_game, SinglePlayerGame::StartAttackStep);
        _scheduler.Cancel(_game, SinglePlayerGame::AttackDoneStep);
        _scheduler.Schedule(_game, SinglePlayerGame::AttackDoneStep, ts);
    }
}

// Returns a currency code when the sender cannot pay. Other refusals are sent to the seat from
// here and return 0, as success does.
int GameTable::SendGift(SocketHandle socket, const GiftOrder& order) {
    const int seat = SeatOf(socket);
    if (seat == 0) return 0;
    const GameState& s = _game.State;
    const PlayerData* sender = s.PositionPlayer.Find(seat);
    int receiverSeat = 0;
    for (const auto& [other, p] : s.PositionPlayer)
        if (!p.IsBot && p.Id == std::to_string(order.Receiver)) receiverSeat = other;
    // receiverSeat is still 0 when the receiver does not sit here. No seat has that number, so the
    // lookup fails and the gift is refused.
    const auto receiver = _seats.find(receiverSeat);
    if (!sender || receiver == _seats.end() || receiver->second.UserId == 0 || receiverSeat == seat ||
        order.Codename.empty() || order.Count < 1) {
        Refuse(seat, Command::send_gift, "gifts go to another seated player");
        return 0;
    }
    GiftOrder paid = order;
    paid.Sender = _seats[seat].UserId;
    const GiftAnswer answer = _store.SendGift(paid);
    if (!answer.Ok) {
        if (answer.Currency == "coins") return kCodeNoCoins;
        if (answer.Currency == "chips") return kCodeNoChips;
        if (answer.Currency == "gems") return kCodeNoGems;
        Refuse(seat, Command::send_gift, "this gift cannot be sent");
        return 0;
    }
    CommandDTO e = Event(Command::chat_message);
    e.ReceiverId = std::to_string(order.Receiver);
    e.Codename = order.Codename;
    e.ChatType = std::string("profile_gift");
    e.Priv = order.Private;
    e.Anon = order.Anon;
    // An anonymous gift names its sender to the sender alone; a private one to sender and
    // receiver alone.
    for (const auto& [other, st] : _seats) {
        if (st.Socket == 0) continue;
        const bool knows = other == seat || (!order.Anon && (!order.Private || other == receiverSeat));
        // The same e serves all seats, so SenderId must be set anew for each, or a name meant for
        // one would reach the next.
        e.SenderId = knows ? sender->Id : std::string();
        _push(st.Socket, SnapshotFor(other, e));
    }
    return 0;
}

void GameTable::Update(SocketHandle socket) {
    if (const int seat = SeatOf(socket)) SendTo(seat, Event(Command::update_game));
}

// Ignored before the distribution; the comparison relies on the GamePhase values standing in the
// order of play. The answer goes to the asking seat alone.
void GameTable::Draw(SocketHandle socket) {
    const int seat = SeatOf(socket);
    if (seat == 0 || !_game.IsRunning() || _game.State.GamePhase < GamePhase::Distribution) return;
    SendTo(seat, _game.Draw());
}

void GameTable::Fill(SocketHandle socket) {
    const int seat = SeatOf(socket);
    if (seat == 0 || !_game.IsRunning() || _game.State.GamePhase < GamePhase::Distribution) return;
    SendTo(seat, _game.FillCards());
}

// Common entry for the moves a socket sends. With no match running the sender gets a refusal and
// the engine is not called.
template <class Move>
void GameTable::PlayerMove(SocketHandle socket, Command command, Move&& move) {
    const int seat = SeatOf(socket);
    if (seat == 0) return;
    if (!_game.IsRunning() || _finished) {
        Refuse(seat, command, "nevermind");
        return;
    }
    MoveFor(seat, command, std::forward<Move>(move));
}

template <class Move>
void GameTable::MoveFor(int seat, Command command, Move&& move) {
    // The engine checks and performs the move for the seat in State.Position: the seat the
    // socket's user holds, never one the client names.
    GameState& s = _game.State;
    const int saved = s.Position;
    s.Position = seat;
    // Set only while move() runs, so that CommandCallback can send a refusal to the right seat and
    // name the refused command.
    _mover = seat;
    _moverCommand = command;
    move();
    _mover = 0;
    _moverCommand = Command::unknown;
    s.Position = saved;
}

void GameTable::Hit(SocketHandle socket, std::string_view cardId) {
    const std::string id(cardId);
    PlayerMove(socket, Command::hit, [&] { _game.Hit(id); });
}

void GameTable::Cover(SocketHandle socket, std::string_view cardId, int tablePosition) {
    const std::string id(cardId);
    PlayerMove(socket, Command::cover, [&] { _game.Cover(id, tablePosition); });
}

void GameTable::Passing(SocketHandle socket, std::string_view cardId) {
    const std::string id(cardId);
    PlayerMove(socket, Command::passing, [&] { _game.Passing(id); });
}

void GameTable::Pass(SocketHandle socket) {
    PlayerMove(socket, Command::pass, [&] { _game.Pass(); });
}

void GameTable::Grab(SocketHandle socket) {
    PlayerMove(socket, Command::grab, [&] { _game.Grab(); });
}

// Buys a chat item and shows it to the table. Image, type and prices come from the store; the
// client chooses just the receiver and the codename. Returns 0 for success and also for a message
// that is ignored.
int GameTable::ChatMessage(SocketHandle socket, const std::string& receiverId, const std::string& codename) {
    const int seat = SeatOf(socket);
    const PlayerData* sender = seat ? _game.State.PositionPlayer.Find(seat) : nullptr;
    if (!sender || receiverId.empty() || codename.empty()) return 0;
    // Everyone ("0") or a player of this table.
    bool seated = receiverId == "0";
    for (const auto& [other, p] : _game.State.PositionPlayer) seated = seated || p.Id == receiverId;
    if (!seated) return 0;
    std::optional<ChatItemRow> item = _store.ChatItem(codename);
    if (!item) return 0;
    const int64_t user = _seats[seat].UserId;
    // The prices are paid in turn, and a failure gives back what was taken before it: at 10 coins,
    // 5 chips and 1 gem, a user short of gems gets 10 coins and 5 chips back. Credit picks the
    // currency by mode, Rating for coins and Free for chips.
    if (!_store.Pay(user, "coins", item->PriceCoins)) return kCodeNoCoins;
    if (!_store.Pay(user, "chips", item->PriceChips)) {
        _store.Credit(user, GameMode::Rating, item->PriceCoins);
        return kCodeNoChips;
    }
    if (!_store.Pay(user, "gems", item->PriceGems)) {
        _store.Credit(user, GameMode::Rating, item->PriceCoins);
        _store.Credit(user, GameMode::Free, item->PriceChips);
        return kCodeNoGems;
    }
    CommandDTO e = Event(Command::chat_message);
    e.SenderId = sender->Id;
    e.ReceiverId = receiverId;
    e.Codename = item->Codename;
    e.ChatImage = item->Image;
    e.ChatType = item->Type;
    // Goes to every connected seat even when one receiver is named; ReceiverId says whom it is
    // meant for.
    Broadcast(e);
    return 0;
}

// --- messages ---------------------------------------------------------------------------------

CommandDTO GameTable::SnapshotFor(int seat, const CommandDTO& event) {
    // GetBaseCommand builds its message for the seat in Position, so the seat is borrowed for the
    // call and put back. The event's fields are then copied over one by one: a new CommandDTO
    // field used by an event must be added to that list, or it is lost here.
    GameState& s = _game.State;
    const int saved = s.Position;
    s.Position = seat;
    CommandDTO m = s.GetBaseCommand();
    s.Position = saved;

    m.Command = event.Command;
    m.Sender = event.Sender;
    m.CardValue = event.CardValue;
    m.PlayersOut = event.PlayersOut;
    m.MinTrump = event.MinTrump;
    m.RecoverPlayerPosition = event.RecoverPlayerPosition;
    m.ErrorCommand = event.ErrorCommand;
    m.ErrorReason = event.ErrorReason;
    m.ErrorType = event.ErrorType;
    m.ErrorCode = event.ErrorCode;
    m.SenderId = event.SenderId;
    m.ReceiverId = event.ReceiverId;
    m.Codename = event.Codename;
    m.ChatImage = event.ChatImage;
    m.ChatType = event.ChatType;
    m.Priv = event.Priv;
    m.Anon = event.Anon;
    m.GameId = GameId();
    m.TimeForSearch = kTimeForSearchMs;
    // A seat that gave up stays off the podium in messages until PlaceSurrendered has fixed the
    // places and cleared the list.
    for (int out : _surrendered) m.Podium.Remove(out);

    const double now = _scheduler.Now();
    if (BeforeStart(s.GamePhase)) {
        // Milliseconds left of the search or the confirmation: an end at 112.5 seen at 110 gives
        // 2500, and an end already past gives 0.
        const int left = std::max(0, static_cast<int>(std::lround((_phaseEndsAt - now) * 1000)));
        m.TimeLeft = left;
        m.ConfirmationTimeLeft.clear();
        for (const auto& [other, p] : s.PositionPlayer)
            if (!p.Confirm) m.ConfirmationTimeLeft.Set(other, left);
    } else if (s.GameTimerFor != TimerFor::none) {
        // The same deadline as in ArmTurnTimer, so the countdown shown ends when TurnTimeout is
        // due; the two must change together.
        const double deadline = std::max(s.GameTimerStartedAt + s.TimeForTurn / 1000.0, _turnFloor);
        m.TimeLeft = std::max(0, static_cast<int>(std::lround((deadline - now) * 1000)));
    }
    if (!_rules.SkinTable.empty()) m.SkinTable = _rules.SkinTable;
    if (!_rules.SkinDeck.empty()) m.SkinDeck = _rules.SkinDeck;
    if (!_rules.SkinCardBack.empty()) m.SkinCardBack = _rules.SkinCardBack;
    return m;
}

void GameTable::SendTo(int seat, const CommandDTO& event) {
    auto it = _seats.find(seat);
    if (it == _seats.end() || it->second.Socket == 0) return;
    _push(it->second.Socket, SnapshotFor(seat, event));
}

// Each seat gets its own snapshot, since the content depends on the seat. _seats must not change
// while this loop runs, so _push must not lead back into Join or Leave.
void GameTable::Broadcast(const CommandDTO& event) {
    for (const auto& [seat, st] : _seats)
        if (st.Socket != 0) _push(st.Socket, SnapshotFor(seat, event));
}

}  // namespace zavik::server::tables
