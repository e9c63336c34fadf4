#pragma once
// The offline match engine: owns the rules state of one match and plays it. It deals, starts
// rounds, performs the main player's moves after checking them and the bots' moves as the bots
// decide them, ends rounds and the match, and reports every event as a match message through its
// sink. Its pacing is a chain of timed steps on the scheduler, every delay multiplied by the
// state's TimeScale (1, or 0.25 when the player speeds the match up), so the table's animations
// have time to play.
//
// The main player's move is answered within the same call (a refused move with a
// validation_error message); the bots' moves and the changes of phase come later, from the
// timed steps. With late delivery on, each move message is delivered 0.3 s x time scale after
// its own move, every one exactly once and in the order the moves were made.
//
// With no sink the engine builds no message at all and plays exactly the same match.

#include "rules/GameState.h"
#include "rules/IScheduler.h"
#include "rules/records/CommandDTO.h"
#include "rules/records/JoinResultDTO.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zavik {

class ICardIdScheme;
class IChatItemSource;
class IMatchMessageSink;
class IRandomSource;

class SinglePlayerGame final : public IStepTarget {
public:
    // The timed steps.
    enum Step : StepId {
        DrawReadyStep = 1,
        StartAttackStep = 2,
        BotDefendStep = 3,
        BotAttackStep = 4,
        AttackDoneStep = 5,
        DefferedCommandStep = 6,
    };

    // The default card-id scheme is the rank-and-suit names; the default chat items none.
    SinglePlayerGame(IScheduler& scheduler, IRandomSource& random);
    SinglePlayerGame(IScheduler& scheduler, IRandomSource& random, ICardIdScheme& cardIds,
                     const IChatItemSource& chatItems);
    ~SinglePlayerGame() override;
    SinglePlayerGame(const SinglePlayerGame&) = delete;
    SinglePlayerGame& operator=(const SinglePlayerGame&) = delete;

    GameState State;

    // Takes the state, deals after 5 s x time scale and marks the engine running. `commandCallback`
    // receives every message; none means no message is built.
    void Init(GameState gameState, IMatchMessageSink* commandCallback);

    JoinResultDTO Join() const;
    CommandDTO UpdateGame() const;
    CommandDTO Draw() const;
    CommandDTO FillCards() const;

    // The main player's moves, for seat State.Position. Ignored while not running.
    void Hit(std::string_view cardId);
    void Cover(std::string_view cardId, int tablePosition);
    void Pass();
    void Passing(std::string_view cardId);
    void Grab();

    // The chat message for a chat item, or nothing while not running; stop_game when no known
    // item has that code name. Returned, not delivered.
    std::optional<CommandDTO> ChatMessage(const std::string& receiverId, const std::string& codename) const;

    void PrepareNewGame();
    void SetTimeScale(double value) { State.TimeScale = value; }
    void Terminate();

    bool IsRunning() const { return _initiated; }
    // Late delivery of move messages (off by default).
    void SetUseDefferedCommand(bool value) { _useDefferedCommand = value; }
    bool UseDefferedCommand() const { return _useDefferedCommand; }
    int BotPosition() const { return _botPosition; }

    // The table's own echo of a move: the perform step without the round-end test and without a
    // message.
    static void ApplyHit(GameState& gameState, std::string_view cardId, int position, double now = 0);
    static void ApplyCover(GameState& gameState, std::string_view cardId, int position, int tablePosition,
                           double now = 0);
    static void ApplyPassing(GameState& gameState, std::string_view cardId, int position, IRandomSource& random,
                             double now = 0);

    // The timed steps, public so that tests can drive them by hand.
    void DrawReady();
    void StartAttack();
    void RunTasksForBots();
    void StopTasksForBots();
    void BotDefend();
    void BotAttack();
    void AttackDone();
    void DefferedCommand();

private:
    void RunStep(StepId step) override;

    // `hint` is where a bot saw the card in the list, or -1.
    void PerformHit(std::string_view cardId, int seat, int hint = -1);
    void PerformCover(std::string_view cardId, int seat, int tablePosition, int hint = -1);
    void PerformPass(int seat);
    void PerformPassing(std::string_view cardId, int seat, int hint = -1);
    int CardIndex(std::string_view cardId, int hint) const;
    void PerformGrab();
    void PerformValidationError(const std::string& errorType);

    // The engine's round-end test: go on with the bots, or end the round after a delay.
    void CheckCardsOut();
    void SendMove(Command command, int sender, int cardIndex);
    void Deliver(const CommandDTO& command);
    // A snapshot with that Command, finished by `finish`, delivered.
    template <class Finish>
    void DeliverSnapshot(Command command, Finish&& finish);
    double BotDelay();
    CommandDTO Snapshot(Command command) const;

    IScheduler& _scheduler;
    IRandomSource& _random;
    ICardIdScheme* _cardIds;
    const IChatItemSource* _chatItems;
    IMatchMessageSink* _commandCallback = nullptr;
    bool _initiated = false;
    int _botPosition = -1;
    // Whether a bot step (BotDefendStep or BotAttackStep) is scheduled: at most one is, and
    // after most moves none is (the step that made the move has run), so stopping the bots'
    // tasks asks the scheduler only when there is something to cancel.
    bool _botStepPending = false;
    bool _useDefferedCommand = false;
    // Move messages waiting for late delivery, oldest first.
    std::deque<CommandDTO> _defferedCommand;
    CommandDTO _message;          // the buffer messages are built in
    SnapshotCache _messageCache;  // what the buffer's card lists were last built from
    int _delivering = 0;          // deliveries under way (a handler may cause another)
};

}  // namespace zavik
