// Whole offline matches per second: four seats, 36 cards, every seat a bot, on a virtual clock.
// "SinkOff" plays the rules, the bots and the scheduling only; "AllMessages" also builds every
// match message the table would receive. A match that runs past 2000 timed steps (a normal
// match takes 100 to 300) is stopped and counted as "capped": a match that does not end is a
// fault, and "capped" must stay 0.

#include "rules/BotLevel.h"
#include "rules/IMatchMessageSink.h"
#include "rules/SeededRandom.h"
#include "rules/SinglePlayerGame.h"
#include "rules/SinglePlayerServer.h"
#include "rules/VirtualClockScheduler.h"
#include "rules/records/CommandDTO.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace zavik;

class CountingSink final : public IMatchMessageSink {
public:
    void CommandCallback(const CommandDTO& command) override {
        ++messages;
        benchmark::DoNotOptimize(command.Command);
    }
    long messages = 0;
};

void RunMatches(benchmark::State& bench, bool buildMessages) {
    const auto level = static_cast<BotLevel>(bench.range(0));
    const int seats = static_cast<int>(bench.range(1));
    VirtualClockScheduler scheduler;
    SeededRandom random(1);
    SinglePlayerGame game(scheduler, random);
    auto bot = SinglePlayerServer::CreateBot(level, random);
    CountingSink sink;

    SinglePlayerRules rules;
    rules.RoomSize = seats;
    rules.DeckSize = 36;
    rules.Podkidnoy = 1;
    rules.StepByStep = true;
    GameState prototype = SinglePlayerServer::BuildState(rules, bot.get(), {}, nullptr);
    PlayerData main = prototype.PositionPlayer.Get(1);
    main.ControlledByBot = true;  // seat 1 played by the engine's bot as well
    main.Bot = bot.get();
    prototype.PositionPlayer.Set(1, main);

    uint64_t seed = 1;
    long capped = 0;
    long steps = 0;
    for (auto _ : bench) {
        random.Seed(seed++);
        scheduler.Reset();
        game.Init(prototype, buildMessages ? &sink : nullptr);
        int n = 0;
        while (game.State.GamePhase != GamePhase::GameDone && scheduler.RunNext())
            if (++n > 2000) {
                ++capped;
                break;
            }
        steps += n;
    }
    bench.counters["matches/s"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    bench.counters["steps/match"] = static_cast<double>(steps) / static_cast<double>(bench.iterations());
    bench.counters["capped"] = static_cast<double>(capped);
    if (buildMessages)
        bench.counters["messages/match"] = static_cast<double>(sink.messages) / static_cast<double>(bench.iterations());
}

void SinkOff(benchmark::State& bench) {
    RunMatches(bench, false);
}
void AllMessages(benchmark::State& bench) {
    RunMatches(bench, true);
}

// Arguments: bot level (0 plain bot, 1 simple bot), seats.
BENCHMARK(SinkOff)->Args({0, 4})->Args({1, 4})->Unit(benchmark::kMicrosecond);
BENCHMARK(AllMessages)->Args({0, 4})->Args({1, 4})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
