/*
 * Runs one offline match as a loop of scheduler steps around State. DrawReady deals and leads to
 * StartAttack, which picks the roles and asks the bots; each move ends in CheckCardsOut, which
 * asks the next bot or schedules AttackDone, and that refills the hands and returns to StartAttack
 * or ends the match. Moves by the main player and by bots meet in the Perform methods, so both
 * change State in the same way. Those methods and the phase steps change State and schedule what
 * follows before they send a message, because a handler may call straight back into the engine.
 */
#include "rules/SinglePlayerGame.h"

#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/ICardIdScheme.h"
#include "rules/IChatItemSource.h"
#include "rules/IMatchMessageSink.h"
#include "rules/IRandomSource.h"
#include "rules/IZavikBot.h"
#include "rules/ValidationHelper.h"

#include "engine/core/Log.h"

namespace zavik {

namespace {

// One scheme object is shared by every engine built without its own, and it lives until the
// program ends, so the pointer kept in the engine stays valid.
RankSuitCardIds& DefaultCardIds() {
    static RankSuitCardIds ids;
    return ids;
}

const NoChatItems& DefaultChatItems() {
    static const NoChatItems items;
    return items;
}

}  // namespace

SinglePlayerGame::SinglePlayerGame(IScheduler& scheduler, IRandomSource& random)
    : SinglePlayerGame(scheduler, random, DefaultCardIds(), DefaultChatItems()) {}

// The engine keeps references and pointers to all four arguments and owns none of them, so they
// must outlive it. The scheduler is used even in the destructor.
SinglePlayerGame::SinglePlayerGame(IScheduler& scheduler, IRandomSource& random, ICardIdScheme& cardIds,
                                   const IChatItemSource& chatItems)
    : _scheduler(scheduler), _random(random), _cardIds(&cardIds), _chatItems(&chatItems) {}

// Steps still queued name this object as their target; left in the scheduler they would run on a
// destroyed engine.
SinglePlayerGame::~SinglePlayerGame() {
    _scheduler.CancelAll(*this);
}

// --- operations called through the channel ------------------------------------------------------

void SinglePlayerGame::Init(GameState gameState, IMatchMessageSink* commandCallback) {
    // A second Init on the same engine starts over; steps of the earlier match must not run on
    // the new state.
    _scheduler.CancelAll(*this);
    // CancelAll has just removed any bot step, so the flag must drop with it or it would report a
    // step that no longer exists.
    _botStepPending = false;
    _defferedCommand.clear();
    State = std::move(gameState);
    _commandCallback = commandCallback;
    // State must be in place by now, since the delay reads its TimeScale. Init itself sends
    // nothing; the first message is the draw_ready of this step.
    _scheduler.Schedule(*this, DrawReadyStep, 5 * State.TimeScale);
    _initiated = true;
}

JoinResultDTO SinglePlayerGame::Join() const {
    return JoinResultDTO(true, std::nullopt);
}

// Built fresh and returned by value, so the query methods neither touch the delivery buffer nor
// need a sink.
CommandDTO SinglePlayerGame::Snapshot(Command command) const {
    CommandDTO message = State.GetBaseCommand();
    message.Command = command;
    return message;
}

CommandDTO SinglePlayerGame::UpdateGame() const {
    return Snapshot(Command::update_game);
}

CommandDTO SinglePlayerGame::Draw() const {
    if (!_initiated) return Snapshot(Command::stop_game);
    CommandDTO message = Snapshot(Command::draw);
    message.MinTrump = State.MinTrump;
    return message;
}

CommandDTO SinglePlayerGame::FillCards() const {
    return Snapshot(_initiated ? Command::fill : Command::stop_game);
}

// Validation comes before any change, so a refused move leaves State as it was and only produces
// the error message. The seat is State.Position, the main player's, and no index hint is passed,
// so the card is looked up by id.
void SinglePlayerGame::Hit(std::string_view cardId) {
    if (!_initiated) return;
    if (ValidationHelper::ValidateHit(State, cardId))
        PerformHit(cardId, State.Position);
    else
        PerformValidationError("validation_error");
}

void SinglePlayerGame::Cover(std::string_view cardId, int tablePosition) {
    if (!_initiated) return;
    if (ValidationHelper::ValidateCover(State, cardId, tablePosition))
        PerformCover(cardId, State.Position, tablePosition);
    else
        PerformValidationError("validation_error");
}

void SinglePlayerGame::Pass() {
    if (!_initiated) return;
    if (ValidationHelper::ValidatePass(State))
        PerformPass(State.Position);
    else
        PerformValidationError("validation_error");
}

void SinglePlayerGame::Passing(std::string_view cardId) {
    if (!_initiated) return;
    if (ValidationHelper::ValidatePassing(State, cardId))
        PerformPassing(cardId, State.Position);
    else
        PerformValidationError("validation_error");
}

void SinglePlayerGame::Grab() {
    if (!_initiated) return;
    if (ValidationHelper::ValidateGrab(State))
        PerformGrab();
    else
        PerformValidationError("validation_error");
}

// The three lookups run in a fixed order, stored gift, then phrase, then smile, and the first
// match wins when a code name exists in more than one group. A missing sender gives an empty
// SenderId, not a failure.
std::optional<CommandDTO> SinglePlayerGame::ChatMessage(const std::string& receiverId,
                                                        const std::string& codename) const {
    if (!_initiated) return std::nullopt;
    std::optional<ChatItemInfo> item = _chatItems->FindStoredGift(codename);
    if (!item) item = _chatItems->FindPhrase(codename);
    if (!item) item = _chatItems->FindSmile(codename);
    if (!item) return Snapshot(Command::stop_game);

    CommandDTO message = Snapshot(Command::chat_message);
    const PlayerData* sender = State.PositionPlayer.Find(State.Position);
    message.SenderId = sender ? sender->Id : std::string();
    message.ReceiverId = receiverId;
    message.Codename = item->Codename;
    message.ChatImage = item->Image;
    message.ChatType = item->Type;
    return message;
}

// Replays with the same seats, rules and sink: only the progress of the match is reset, and the
// deck is built again by DrawReady. It does not set the running flag, which only Init does.
void SinglePlayerGame::PrepareNewGame() {
    _scheduler.CancelAll(*this);
    _botStepPending = false;
    _defferedCommand.clear();
    State.Attacker = 0;
    State.SecondAttacker = 0;
    State.Defender = 0;
    State.CurrentAttacker = 0;
    State.GamePhase = GamePhase::PrepareGame;
    State.CardsGrabbed = false;
    State.Pass.clear();
    State.GameDone = false;
    State.FirstDraw = true;
    State.FirstAttack = true;
    State.GameTimerFor = TimerFor::none;
    State.Podium.clear();
    // Reset before the step is scheduled, so a speed-up from the last match does not carry over
    // and the deal comes after 1 s, not the 5 s of Init.
    State.TimeScale = 1;
    _scheduler.Schedule(*this, DrawReadyStep, State.TimeScale);
    if (_commandCallback) DeliverSnapshot(Command::update_game, [](CommandDTO&) {});
}

// State and the sink are kept, so UpdateGame can still return the last position, while moves are
// ignored until the next Init.
void SinglePlayerGame::Terminate() {
    engine::Log::Info("Game. Terminate.");
    _scheduler.CancelAll(*this);
    _botStepPending = false;
    _defferedCommand.clear();
    _initiated = false;
}

// --- the table's echo of a move -------------------------------------------------------------

void SinglePlayerGame::ApplyHit(GameState& gameState, std::string_view cardId, int position, double now) {
    DeckHelper::HitCard(gameState, cardId);
    GameHelper::CheckFirstAttack(gameState);
    GameHelper::CheckForEmptyHand(gameState, position);
    GameHelper::CheckCurrentAttacker(gameState);
    GameHelper::UpdateTurnTimer(gameState, Command::hit, now);
}

void SinglePlayerGame::ApplyCover(GameState& gameState, std::string_view cardId, int position, int tablePosition,
                                  double now) {
    DeckHelper::CoverCard(gameState, cardId, tablePosition);
    GameHelper::ResetPass(gameState, cardId);
    GameHelper::CheckForEmptyHand(gameState, position);
    GameHelper::CheckFirstAttack(gameState);
    GameHelper::CheckCurrentAttacker(gameState);
    GameHelper::UpdateTurnTimer(gameState, Command::cover, now);
}

// The random source is needed because ShiftRoles takes one. As in PerformPassing, the turn goes
// back to the new Attacker before CheckCurrentAttacker may move it on.
void SinglePlayerGame::ApplyPassing(GameState& gameState, std::string_view cardId, int position, IRandomSource& random,
                                    double now) {
    DeckHelper::HitCard(gameState, cardId);
    GameHelper::ShiftRoles(gameState, random);
    GameHelper::CheckForEmptyHand(gameState, position);
    gameState.CurrentAttacker = gameState.Attacker;
    GameHelper::CheckCurrentAttacker(gameState);
    GameHelper::UpdateTurnTimer(gameState, Command::passing, now);
}

// --- timed steps ----------------------------------------------------------------------------

void SinglePlayerGame::RunStep(StepId step) {
    switch (step) {
        case DrawReadyStep: DrawReady(); break;
        case StartAttackStep: StartAttack(); break;
        case BotDefendStep:
            // Cleared before the call, not after it: BotDefend usually ends in RunTasksForBots,
            // which may schedule the next bot and set the flag again. Clearing it afterwards would
            // hide that new step from StopTasksForBots. The same holds for the attack step.
            _botStepPending = false;
            BotDefend();
            break;
        case BotAttackStep:
            _botStepPending = false;
            BotAttack();
            break;
        case AttackDoneStep: AttackDone(); break;
        case DefferedCommandStep: DefferedCommand(); break;
        default: break;
    }
}

// The order matters: ids are given to the fresh deck before it is shuffled, trump is picked from
// the shuffled order, and the lowest trump can be looked up only once the cards have their seats'
// positions.
void SinglePlayerGame::DrawReady() {
    State.GamePhase = GamePhase::Distribution;
    State.Cards = DeckHelper::GenerateDeck(State.DeckSize);
    _cardIds->AssignIds(State.Cards);
    State.FirstDraw = true;
    DeckHelper::ShuffleCards(State.Cards, 500, _random);
    DeckHelper::ResetCards(State.Cards);
    DeckHelper::PickTrump(State, _random);
    DeckHelper::SetPlayersCardsPositions(State.Cards, State.RoomSize);
    GameHelper::SetMinTrump(State);

    // The next step is scheduled before the message goes out, so that a table which terminates
    // or restarts the match from inside its handler cancels it too.
    const double ts = State.TimeScale;
    // Time for the deal at 0.1 s a card: 4 seats with 6 cards each take 2.4 s. At time scale 1 the
    // round then starts after 6.25 s when the lowest trump is in a hand, or after 6.35 s when it
    // is not.
    const double dealt = State.RoomSize * State.HandSize * 0.1;
    const bool trumpInHand = State.MinTrump.Position > kPositionHandBase;
    _scheduler.Schedule(*this, StartAttackStep, trumpInHand ? ts * (dealt + 2.65 + 1.2) : ts * (dealt + 3.05 + 0.9));

    if (_commandCallback) DeliverSnapshot(Command::draw_ready, [&](CommandDTO& m) { m.MinTrump = State.MinTrump; });
}

void SinglePlayerGame::StartAttack() {
    GameHelper::ShiftRoles(State, _random);  // CardsGrabbed still tells how the last round ended
    State.GamePhase = GamePhase::Action;
    State.FirstAttack = true;
    State.CurrentAttacker = State.Attacker;
    State.Pass.clear();
    DeckHelper::ResetFilledCards(State.Cards);
    State.CardsGrabbed = false;
    GameHelper::ResetEmptyHandOrder(State);

    // Must follow the change to GamePhase::Action, as RunTasksForBots does nothing in any other
    // phase. It also comes before the message, so a handler that terminates the match cancels the
    // bot step as well.
    RunTasksForBots();
    GameHelper::UpdateTurnTimer(State, Command::start_attack, _scheduler.Now());
    if (_commandCallback) DeliverSnapshot(Command::start_attack, [](CommandDTO&) {});
}

// Both step ids are cancelled because the flag tells only that a bot step is queued, not which
// one.
void SinglePlayerGame::StopTasksForBots() {
    if (!_botStepPending) return;
    _scheduler.Cancel(*this, BotDefendStep);
    _scheduler.Cancel(*this, BotAttackStep);
    _botStepPending = false;
}

// Sped up, the delay is fixed: 0.25 gives 0.05 s and draws no random number. At time scale 1 it is
// a random 1.0 to 1.4 s.
double SinglePlayerGame::BotDelay() {
    const double ts = State.TimeScale;
    if (ts < 0.9) return 0.2 * ts;
    return _random.Range(1.0, 1.4) * ts;
}

// Picks at most one bot to act next. Any earlier choice is dropped first, since the move just made
// may have changed who is allowed to act. The defender goes before the attackers, and the move it
// makes leads back here for the next choice.
void SinglePlayerGame::RunTasksForBots() {
    StopTasksForBots();
    if (State.GamePhase != GamePhase::Action) return;

    // The seats are walked in map order; only one of them can be the defender. Each test asks
    // the cheapest and most selective questions first (none has a side effect).
    const PlayerData* defender =
        GameHelper::IsDefendAllowed(State, State.Defender) ? State.PositionPlayer.Find(State.Defender) : nullptr;
    if (defender && defender->ControlledByBot) {
        _scheduler.Schedule(*this, BotDefendStep, BotDelay());
        _botStepPending = true;
        return;
    }
    // A seat with an empty hand has nothing to lay; asking its bot would only skip, and in
    // throw-in mode 1 it could hold up the other attacker for ever.
    for (const auto& [seat, player] : State.PositionPlayer) {
        if (!player.ControlledByBot || seat == State.Defender || !GameHelper::IsAttackAllowed(State, seat) ||
            State.Cards.HandCount(seat) == 0 || GameHelper::HasPass(State, seat))
            continue;
        // A step carries only its id, so the seat is remembered here for BotAttack to read when
        // the step runs.
        _botPosition = seat;
        _scheduler.Schedule(*this, BotAttackStep, BotDelay());
        _botStepPending = true;
        return;
    }
    // Nothing scheduled: the engine waits for the main player.
}

// The defender is read when the step runs, not when it was scheduled; 0 means no roles have been
// given yet. The chosen move goes straight to the Perform methods without ValidationHelper, with
// the card's index as a hint to spare a search.
void SinglePlayerGame::BotDefend() {
    const int defender = State.Defender;
    if (defender == 0) return;
    const PlayerData* seat = State.PositionPlayer.Find(defender);
    if (!seat || !seat->Bot) return;
    const BotAction action = seat->Bot->Defend(State);
    switch (action.GameAction) {
        case GameAction::Passing: PerformPassing(action.CardId, defender, action.CardIndex); break;
        case GameAction::Cover: PerformCover(action.CardId, defender, action.TablePosition, action.CardIndex); break;
        case GameAction::Grab: PerformGrab(); break;
        // An action that does not fit a defender changes nothing and simply schedules another try
        // after a new delay.
        default: RunTasksForBots(); break;
    }
}

void SinglePlayerGame::BotAttack() {
    const int seatNumber = _botPosition;
    const PlayerData* seat = State.PositionPlayer.Find(seatNumber);
    if (!seat || !seat->Bot) return;
    const BotAction action = seat->Bot->Attack(State, seatNumber);
    switch (action.GameAction) {
        case GameAction::Pass: PerformPass(seatNumber); break;
        case GameAction::Hit: PerformHit(action.CardId, seatNumber, action.CardIndex); break;
        default: RunTasksForBots(); break;
    }
}

// Ends the round: the table is dealt with first, then the hands are refilled, and only then are
// the seats checked for leaving, because a hand that ran empty may have been filled again.
// CardsGrabbed stays set for the ShiftRoles call in StartAttack.
void SinglePlayerGame::AttackDone() {
    State.GamePhase = GamePhase::FillCards;
    State.FirstDraw = false;
    DeckHelper::GrabCards(State);
    DeckHelper::TableToMuck(State);
    DeckHelper::FillHands(State);
    std::vector<int> out = GameHelper::CheckAllForWin(State);

    const double ts = State.TimeScale;
    if (!GameHelper::CheckForGameDone(State)) {
        int filled = 0;
        for (const CardCell& cell : State.Cards.Cells())
            if (cell.Filled()) ++filled;
        // Leaves 0.2 s for each card after the first. At time scale 1, six filled cards give 5 *
        // 0.2 + 2.3 = 3.3 s, and none gives -0.2 + 0.7 = 0.5 s.
        const double delay = filled == 0 ? ts * ((filled - 1) * 0.2 + 0.7) : ts * ((filled - 1) * 0.2 + 2.3);
        _scheduler.Schedule(*this, StartAttackStep, delay);
        if (_commandCallback) DeliverSnapshot(Command::fill_ready, [&](CommandDTO& m) { m.PlayersOut = out; });
        return;
    }

    const int loser = GameHelper::FindZavik(State);  // -1 when no seat is left
    out.push_back(loser);
    // The seat left over is entered with the room size, so 4 in a room of four. No step is
    // scheduled after this; the engine rests until Init or PrepareNewGame.
    State.Podium.Set(loser, PodiumElement(loser, State.RoomSize));
    State.GamePhase = GamePhase::GameDone;
    if (_commandCallback) DeliverSnapshot(Command::game_done, [&](CommandDTO& m) { m.PlayersOut = out; });
}

void SinglePlayerGame::DefferedCommand() {
    if (_defferedCommand.empty()) return;
    // Moved out and popped before the callback, because the handler may terminate the match and
    // clear the queue, which would destroy a message still being read there.
    CommandDTO message = std::move(_defferedCommand.front());
    _defferedCommand.pop_front();
    if (_commandCallback) _commandCallback->CommandCallback(message);
}

// --- performing moves -----------------------------------------------------------------------

void SinglePlayerGame::CheckCardsOut() {
    if (!GameHelper::CheckCardsOut(State)) {
        RunTasksForBots();
        return;
    }
    // A bot step may still be waiting when the main player's move ends the round; it must not act
    // on a finished table.
    StopTasksForBots();
    State.GamePhase = GamePhase::FillCards;
    const double ts = State.TimeScale;
    // 2.5 s at time scale 1, 0.25 s at 0.25. Both are longer than the 0.3 * TimeScale of late
    // delivery (0.3 s and 0.075 s), so the last move is reported before the round's end.
    _scheduler.Schedule(*this, AttackDoneStep, ts < 0.9 ? 1 * ts : 2.5 * ts);
}

// The hint is used only if it is in range and the card there still has this id; otherwise the list
// is searched. A wrong hint thus costs time but cannot pick another card. A negative result means
// the card was not found.
int SinglePlayerGame::CardIndex(std::string_view cardId, int hint) const {
    if (hint >= 0 && static_cast<std::size_t>(hint) < State.Cards.size() &&
        State.Cards.IdOf(static_cast<std::size_t>(hint)) == cardId)
        return hint;
    return State.Cards.IndexOfId(cardId);
}

// The card is found before anything changes, so an unknown id leaves State untouched. The
// empty-hand and attacker checks must come before CheckCardsOut, which chooses the next bot from
// their result.
void SinglePlayerGame::PerformHit(std::string_view cardId, int seat, int hint) {
    const int index = CardIndex(cardId, hint);
    if (index < 0) {
        // Only a bot could name a card the list does not hold; nothing to lay.
        RunTasksForBots();
        return;
    }
    DeckHelper::HitCardAt(State, index);
    GameHelper::CheckFirstAttack(State);
    GameHelper::CheckForEmptyHand(State, seat);
    GameHelper::CheckCurrentAttacker(State);
    CheckCardsOut();
    GameHelper::UpdateTurnTimer(State, Command::hit, _scheduler.Now());
    SendMove(Command::hit, seat, index);
}

void SinglePlayerGame::PerformCover(std::string_view cardId, int seat, int tablePosition, int hint) {
    const int index = CardIndex(cardId, hint);
    if (index < 0) {
        RunTasksForBots();
        return;
    }
    DeckHelper::CoverCardAt(State, index, tablePosition);
    // Passes are reset before CheckCurrentAttacker and CheckCardsOut run, so both work with the
    // updated list. ApplyCover follows the same order.
    GameHelper::ResetPassAt(State, index);
    GameHelper::CheckForEmptyHand(State, seat);
    GameHelper::CheckFirstAttack(State);
    GameHelper::CheckCurrentAttacker(State);
    CheckCardsOut();
    GameHelper::UpdateTurnTimer(State, Command::cover, _scheduler.Now());
    SendMove(Command::cover, seat, index);
}

void SinglePlayerGame::PerformPass(int seat) {
    // Recorded first, so that the checks below and the choice of the next bot already count this
    // seat as passed.
    State.AddPass(seat);
    GameHelper::CheckFirstAttack(State);
    GameHelper::CheckCurrentAttacker(State);
    CheckCardsOut();
    GameHelper::UpdateTurnTimer(State, Command::pass, _scheduler.Now());
    SendMove(Command::pass, seat, -1);
}

void SinglePlayerGame::PerformPassing(std::string_view cardId, int seat, int hint) {
    const int index = CardIndex(cardId, hint);
    if (index < 0) {
        RunTasksForBots();
        return;
    }
    DeckHelper::HitCardAt(State, index);
    // The roles move on only after the card is on the table, and CurrentAttacker is then set
    // again, as it would otherwise still name the seat from before the shift.
    GameHelper::ShiftRoles(State, _random);
    GameHelper::CheckForEmptyHand(State, seat);
    State.CurrentAttacker = State.Attacker;
    GameHelper::CheckCurrentAttacker(State);
    CheckCardsOut();
    GameHelper::UpdateTurnTimer(State, Command::passing, _scheduler.Now());
    SendMove(Command::passing, seat, index);
}

// Only sets the flag; GrabCards runs later, in AttackDone. Until CheckCardsOut finds the round
// over, the bots are still asked for moves. The message goes out with sender 0 and no card.
void SinglePlayerGame::PerformGrab() {
    State.CardsGrabbed = true;
    GameHelper::CheckFirstAttack(State);
    CheckCardsOut();
    GameHelper::UpdateTurnTimer(State, Command::grab, _scheduler.Now());
    SendMove(Command::grab, 0, -1);
}

// Goes straight to the sink, past Deliver and its queue, so with late delivery on it can arrive
// before moves made earlier.
void SinglePlayerGame::PerformValidationError(const std::string& errorType) {
    if (_commandCallback) _commandCallback->CommandCallback(State.GetErrorCommand(errorType));
}

void SinglePlayerGame::SendMove(Command command, int sender, int cardIndex) {
    if (!_commandCallback) return;
    DeliverSnapshot(command, [&](CommandDTO& m) {
        m.Sender = sender;
        if (cardIndex >= 0) m.CardValue = State.Cards.Get(static_cast<std::size_t>(cardIndex));
    });
}

template <class Finish>
void SinglePlayerGame::DeliverSnapshot(Command command, Finish&& finish) {
    // One buffer serves every message; a message sent from inside a handler of another (the
    // table moving as it reads one) is built apart, so the one being read stays as it was.
    std::optional<CommandDTO> nested;
    CommandDTO& message = _delivering ? nested.emplace() : _message;
    // The cache describes the card lists held in _message, so a nested message, which starts
    // empty, must be filled without it.
    State.FillBaseCommand(message, _delivering ? nullptr : &_messageCache);
    message.Command = command;
    finish(message);
    // Raised only around the delivery, so a move made inside the handler sees a non-zero count and
    // builds its own message.
    ++_delivering;
    Deliver(message);
    --_delivering;
}

void SinglePlayerGame::Deliver(const CommandDTO& command) {
    const bool isMove = command.Command == Command::hit || command.Command == Command::cover ||
                        command.Command == Command::pass || command.Command == Command::passing ||
                        command.Command == Command::grab;
    if (isMove && _useDefferedCommand) {
        // Each move message waits in line for its own delivery step: none is lost or repeated
        // when moves follow each other faster than the delay.
        _defferedCommand.push_back(command);
        // One step for each queued message, as a step delivers just one. The copy in the queue is
        // needed because the buffer is reused, and it shows the state right after its own move.
        _scheduler.Schedule(*this, DefferedCommandStep, 0.3 * State.TimeScale);
        return;
    }
    // The sink is not tested here; callers must have done so before building the message.
    _commandCallback->CommandCallback(command);
}

}  // namespace zavik
