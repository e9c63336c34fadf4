#pragma once
// Seeded matches played the way the rules benchmark plays them: every seat a bot, no message
// sink (so the engine builds no message at all), one engine, one bot and one random source
// reused from match to match, the source seeded anew for each. Nothing watches the match but
// the step loop; with a digest, the engine's state after every timed step is folded into it,
// which is what shows that work on the engine's speed leaves the play as it was.
//
// Header-only, next to SimMatch.

#include "MatchDigest.h"
#include "SimMatch.h"

#include "rules/IZavikBot.h"
#include "rules/SeededRandom.h"
#include "rules/SinglePlayerGame.h"
#include "rules/SinglePlayerServer.h"
#include "rules/VirtualClockScheduler.h"

#include <cstdint>
#include <memory>

namespace zavik::sim {

class SinkOffMatches {
public:
    struct Result {
        bool finished = false;  // game_done reached within the step limit
        int steps = 0;          // timed steps run
    };

    explicit SinkOffMatches(const SimConfig& config)
        : _random(1), _game(_scheduler, _random), _bot(SinglePlayerServer::CreateBot(config.level, _random)) {
        _prototype = SinglePlayerServer::BuildState(config.Rules(), _bot.get(), {}, nullptr);
        _prototype.TimeScale = config.timeScale;
        PlayerData main = _prototype.PositionPlayer.Get(1);
        main.ControlledByBot = true;
        main.Bot = _bot.get();
        _prototype.PositionPlayer.Set(1, main);
        _game.SetUseDefferedCommand(config.deferred);
    }

    Result Play(std::uint64_t seed, MatchDigest* digest, int maxSteps = 50000) {
        Result r;
        _random.Seed(seed);
        _scheduler.Reset();
        _game.Init(_prototype, nullptr);
        while (_game.State.GamePhase != GamePhase::GameDone) {
            if (r.steps >= maxSteps || !_scheduler.RunNext()) return r;
            ++r.steps;
            if (digest) {
                digest->AddState(_game.State);
                digest->Add(_scheduler.Now());
            }
        }
        r.finished = true;
        return r;
    }

private:
    VirtualClockScheduler _scheduler;
    SeededRandom _random;
    SinglePlayerGame _game;
    std::unique_ptr<IZavikBot> _bot;
    GameState _prototype;
};

}  // namespace zavik::sim
