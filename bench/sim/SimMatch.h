#pragma once
// One seeded bot-against-bot match on a virtual clock, the way the table would play it: seats 2
// to N are the engine's bots; seat 1 is the main player, driven through the engine's public,
// validated moves by a bot that thinks for a moment after every message: mostly the bot of the
// match's level, one decision in four the other bot. With `botsOnly` the engine's bot plays seat
// 1 as well, as after the main player has left: then nothing but the bots decides the play.
// The table's answers to draw_ready and fill_ready (asking for the deal and the refill) are
// made too. A move of seat 1 that the engine refuses counts as a mismatch; a match that stops
// before game_done, or runs past the step limit, is a stall.
//
// An end game (empty deck) that comes back to one position at the start of a round again and
// again is marked endless and stopped early, apart from the stalls: the bots keep passing the
// same cards round the table. A position met a few times is no fault (the random choices of the
// simple bot and of seat 1 can meet one again by chance, and the plain bot needs a visit per card
// of its hand to try every lead); kEndlessVisits of them is.
//
// Rules the local server refuses to start a match with are not played: Run returns `refused`
// with the reason.
//
// Header-only so that the simulator and the property test share it.

#include "MatchChecks.h"
#include "MatchDigest.h"

#include "rules/BotLevel.h"
#include "rules/GameHelper.h"
#include "rules/IMatchMessageSink.h"
#include "rules/IZavikBot.h"
#include "rules/SeededRandom.h"
#include "rules/SinglePlayerGame.h"
#include "rules/SinglePlayerServer.h"
#include "rules/VirtualClockScheduler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zavik::sim {

struct SimConfig {
    int seats = 4;
    int deckSize = 36;
    int podkidnoy = 1;
    bool perevodnoy = false;
    bool stepByStep = false;
    BotLevel level = BotLevel::Random;
    double timeScale = 1;
    bool deferred = false;  // late delivery of move messages
    bool checks = true;     // check the invariants after every message
    int traceFrom = -1;     // print every message from this one on (-1: none)
    bool botsOnly = false;  // the engine's bot plays seat 1 too
    bool digest = false;    // fold every message and the state after it into SimResult::digest

    // The rules of the room these matches are played in.
    SinglePlayerRules Rules() const {
        SinglePlayerRules rules;
        rules.Perevodnoy = perevodnoy;
        rules.Podkidnoy = podkidnoy;
        rules.StepByStep = stepByStep;
        rules.RoomSize = seats;
        rules.DeckSize = deckSize;
        return rules;
    }
};

struct SimResult {
    bool finished = false;  // game_done arrived
    bool stalled = false;
    bool endless = false;  // the end game kept coming back to one position
    bool refused = false;  // the rules cannot start a match (see notes)
    int violations = 0;    // broken invariants
    int mismatches = 0;    // seat 1 moves the engine refused
    int moves = 0;         // move messages
    int messages = 0;
    double endTime = 0;
    std::uint64_t digest = 0;           // with SimConfig::digest: the match's fingerprint (MatchDigest)
    std::vector<std::string> problems;  // broken invariants, mismatches and stalls, in order
    std::vector<std::string> notes;     // what is no fault of the engine (an endless end game)
};

class SimMatch final : public IMatchMessageSink, public IStepTarget {
public:
    static constexpr StepId kThinkStep = 100;
    static constexpr int kEndlessVisits = 30;

    SimMatch(const SimConfig& config, uint64_t seed)
        : _config(config),
          _random(seed),
          _driverRandom(seed ^ 0x9e3779b97f4a7c15ULL),
          _game(_scheduler, _random),
          _bot(SinglePlayerServer::CreateBot(config.level, _random)),
          _mainBot(SinglePlayerServer::CreateBot(config.level, _driverRandom)),
          _otherBot(SinglePlayerServer::CreateBot(
              config.level == BotLevel::Simple ? BotLevel::Random : BotLevel::Simple, _driverRandom)) {}

    ~SimMatch() override { _scheduler.CancelAll(*this); }

    SimResult Run(std::size_t maxSteps = 50000) {
        const std::string refusal = SinglePlayerServer::RefusalReason(_config.seats, _config.deckSize);
        if (!refusal.empty()) {
            _result.refused = true;
            Note("refused: " + refusal);
            return _result;
        }
        GameState state = SinglePlayerServer::BuildState(_config.Rules(), _bot.get(), {}, nullptr);
        state.TimeScale = _config.timeScale;
        if (_config.botsOnly) {
            PlayerData main = state.PositionPlayer.Get(1);
            main.ControlledByBot = true;
            main.Bot = _bot.get();
            state.PositionPlayer.Set(1, main);
        }
        _game.SetUseDefferedCommand(_config.deferred);
        _game.Init(std::move(state), this);

        std::size_t steps = 0;
        while (!_result.finished && !_result.endless) {
            if (steps++ >= maxSteps) {
                Problem("stall: still running after " + std::to_string(maxSteps) + " steps");
                _result.stalled = true;
                break;
            }
            if (!_scheduler.RunNext()) {
                Problem("stall: nothing left to happen before game_done");
                _result.stalled = true;
                break;
            }
        }
        // Late deliveries still due after game_done (nothing else is pending then).
        if (_result.finished) _scheduler.RunUntilIdle(1000);
        _result.endTime = _scheduler.Now();
        if (_config.digest) _result.digest = _digest.Value();
        return _result;
    }

    const SinglePlayerGame& Game() const { return _game; }

    void CommandCallback(const CommandDTO& command) override {
        ++_result.messages;
        if (_config.traceFrom >= 0 && _result.messages > _config.traceFrom) Trace(command);
        if (_config.digest) {
            _digest.AddMessage(command);
            _digest.AddState(_game.State);
            _digest.Add(_scheduler.Now());
        }
        if (_config.checks) {
            _scratch.clear();
            MatchChecks::Check(command, _game.State, _scratch);
            _result.violations += static_cast<int>(_scratch.size());
            for (std::string& p : _scratch) Problem(std::move(p));
        }
        switch (command.Command) {
            case Command::hit:
            case Command::cover:
            case Command::pass:
            case Command::passing:
            case Command::grab: ++_result.moves; break;
            case Command::validation_error:
                if (_inMove) {
                    ++_result.mismatches;
                    Problem("mismatch: the engine refused seat 1's " + _lastMove);
                }
                break;
            case Command::game_done: _result.finished = true; break;
            case Command::start_attack: NoteEndGamePosition(); break;
            default: break;
        }
        // The table's own requests, answered at once.
        if (command.Command == Command::draw_ready) CheckReply(_game.Draw(), Command::draw);
        if (command.Command == Command::fill_ready) CheckReply(_game.FillCards(), Command::fill);

        if (!_result.finished && !_config.botsOnly) {
            _scheduler.Cancel(*this, kThinkStep);
            const double ts = _game.State.TimeScale;
            _scheduler.Schedule(*this, kThinkStep, _driverRandom.Range(0.3, 1.6) * ts);
        }
    }

    void RunStep(StepId step) override {
        if (step != kThinkStep) return;
        const GameState& s = _game.State;
        if (s.GamePhase != GamePhase::Action) return;
        const int me = s.Position;
        IZavikBot& bot = _driverRandom.Range(0, 4) == 0 ? *_otherBot : *_mainBot;
        if (s.Defender == me && GameHelper::IsDefendAllowed(s, me)) {
            const BotAction a = bot.Defend(s);
            switch (a.GameAction) {
                case GameAction::Passing: Move("transfer " + a.CardId, [&] { _game.Passing(a.CardId); }); break;
                case GameAction::Cover:
                    Move("cover " + a.CardId, [&] { _game.Cover(a.CardId, a.TablePosition); });
                    break;
                case GameAction::Grab: Move("grab", [&] { _game.Grab(); }); break;
                default: break;
            }
            return;
        }
        if (s.Defender != me && !GameHelper::HasPass(s, me) && !GameHelper::IsHandEmpty(s, me) &&
            GameHelper::IsAttackAllowed(s, me)) {
            const BotAction a = bot.Attack(s, me);
            switch (a.GameAction) {
                case GameAction::Hit: Move("hit " + a.CardId, [&] { _game.Hit(a.CardId); }); break;
                case GameAction::Pass: Move("pass", [&] { _game.Pass(); }); break;
                default: break;
            }
        }
    }

private:
    template <class F>
    void Move(std::string what, F&& call) {
        _lastMove = std::move(what);
        _inMove = true;
        call();
        _inMove = false;
    }

    void CheckReply(const CommandDTO& reply, Command expected) {
        if (reply.Command != expected)
            Problem(std::string("the table's request answered with ") + std::string(CommandName(reply.Command)));
        if (_config.checks) {
            _scratch.clear();
            MatchChecks::Check(reply, _game.State, _scratch);
            _result.violations += static_cast<int>(_scratch.size());
            for (std::string& p : _scratch) Problem(std::move(p));
        }
    }

    void NoteEndGamePosition() {
        const GameState& s = _game.State;
        if (s.Cards.CountAt(kPositionDeck) != 0 || s.Cards.CountAt(kPositionTrump) != 0) return;
        std::string key;
        key.reserve(s.Cards.size() + 4);
        for (const CardCell& cell : s.Cards.Cells()) key.push_back(static_cast<char>(cell.Position));
        key.push_back(static_cast<char>(s.Attacker));
        key.push_back(static_cast<char>(s.Defender));
        key.push_back(static_cast<char>(s.SecondAttacker));
        key.push_back(static_cast<char>(s.CurrentAttacker));
        if (++_endGamePositions[key] == kEndlessVisits) {
            _result.endless = true;
            Note(std::string("endless: the end game keeps coming back to one position") +
                 (s.Podium.Contains(s.Position) ? " (seat 1 has left; bots alone)" : " (seat 1 still plays)"));
        }
    }

    void Trace(const CommandDTO& c) const {
        const GameState& s = _game.State;
        std::printf("  %9.2f %-12s sender %d  A %d D %d 2nd %d cur %d  phase %d grabbed %d  pass", _scheduler.Now(),
                    std::string(CommandName(c.Command)).c_str(), c.Sender, c.Attacker, c.Defender, c.SecondAttacker,
                    c.CurrentAttacker, static_cast<int>(c.GamePhase), c.CardsGrabbed ? 1 : 0);
        for (int p : c.Pass) std::printf(" %d", p);
        std::printf("  hands");
        for (int seat = 1; seat <= s.RoomSize; ++seat) std::printf(" %d", s.Cards.HandCount(seat));
        std::printf("  deck %d  table", s.Cards.CountAt(kPositionDeck));
        for (const CardValue& t : c.Table) std::printf(" %s@%d", t.GetCode().c_str(), t.TablePosition);
        std::printf("\n");
    }

    void Problem(std::string text) {
        if (_result.problems.size() < 50) _result.problems.push_back(std::move(text));
    }
    void Note(std::string text) { _result.notes.push_back(std::move(text)); }

    SimConfig _config;
    VirtualClockScheduler _scheduler;
    SeededRandom _random;
    SeededRandom _driverRandom;
    SinglePlayerGame _game;
    std::unique_ptr<IZavikBot> _bot;
    std::unique_ptr<IZavikBot> _mainBot;
    std::unique_ptr<IZavikBot> _otherBot;
    SimResult _result;
    MatchDigest _digest;
    std::vector<std::string> _scratch;
    std::string _lastMove;
    std::map<std::string, int> _endGamePositions;
    bool _inMove = false;
};

}  // namespace zavik::sim
