// The rules state's hot operations on a dealt four-seat 36-card match: a snapshot for one seat,
// a state rebuilt from a snapshot, a deal, and the questions asked after every move.

#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"
#include "rules/SeededRandom.h"
#include "rules/ValidationHelper.h"
#include "rules/records/CommandDTO.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zavik;

// Builds the match the benchmarks here start from. Both the players and the seed are fixed, so
// each call repeats the same steps with the same generator start, and timings from different runs
// compare like with like.
GameState DealtMatch() {
    GameState s;
    for (int seat = 1; seat <= 4; ++seat) {
        PlayerData p;
        p.Position = seat;
        // Seat 1 gets the id "player" and is the one seat not run by a bot; seat 3, for example,
        // becomes "bot_3".
        p.Id = seat == 1 ? "player" : "bot_" + std::to_string(seat);
        p.UserName = "Seat " + std::to_string(seat);
        p.Country = "RUS";
        p.ControlledByBot = seat != 1;
        s.PositionPlayer.Set(seat, p);
    }
    // One generator serves the shuffle, the trump and the roles in turn, so reordering those calls
    // can change the match being measured.
    SeededRandom random(42);
    s.Cards = DeckHelper::GenerateDeck(36);
    DeckHelper::ShuffleCards(s.Cards, 500, random);
    DeckHelper::ResetCards(s.Cards);
    DeckHelper::PickTrump(s, random);
    DeckHelper::SetPlayersCardsPositions(s.Cards, 4);
    GameHelper::SetMinTrump(s);
    GameHelper::ShiftRoles(s, random);
    s.GamePhase = GamePhase::Action;
    return s;
}

// The deal stays outside the loop; an iteration pays for building one snapshot and destroying it.
void BM_Snapshot(benchmark::State& st) {
    const GameState s = DealtMatch();
    for (auto _ : st) {
        CommandDTO m = s.GetBaseCommand();
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Snapshot);

void BM_CopyFromCommand(benchmark::State& st) {
    const CommandDTO m = DealtMatch().GetBaseCommand();
    for (auto _ : st) {
        GameState s = GameState::CopyFromCommand(m);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CopyFromCommand);

void BM_Deal(benchmark::State& st) {
    GameState s = DealtMatch();
    SeededRandom random(7);
    for (auto _ : st) {
        // A new deck replaces the last one, while the generator runs on from seed 7, so successive
        // deals differ. Roles and phase stay as DealtMatch left them.
        s.Cards = DeckHelper::GenerateDeck(36);
        DeckHelper::ShuffleCards(s.Cards, 500, random);
        DeckHelper::ResetCards(s.Cards);
        DeckHelper::PickTrump(s, random);
        DeckHelper::SetPlayersCardsPositions(s.Cards, 4);
        GameHelper::SetMinTrump(s);
        benchmark::DoNotOptimize(s.Cards);
    }
}
BENCHMARK(BM_Deal);

void BM_QuestionsAfterAMove(benchmark::State& st) {
    GameState s = DealtMatch();
    // One card is hit before timing starts, so the questions meet a table in play.
    DeckHelper::HitCardAt(s, s.Cards.IndexOf(s.Cards.Cell(0).Id));
    for (auto _ : st) {
        // Folding with ^= evaluates all 11 questions per iteration (1 + 4 * 2 + 2); a
        // short-circuiting || could skip some.
        bool any = GameHelper::CheckCardsOut(s);
        for (int seat = 1; seat <= 4; ++seat)
            any ^= GameHelper::IsAttackAllowed(s, seat) ^ GameHelper::IsDefendAllowed(s, seat);
        any ^= GameHelper::IsPassingAllowed(s, s.Defender) ^ GameHelper::IsHitAllowed(s);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_QuestionsAfterAMove);

void BM_MessageJsonRoundTrip(benchmark::State& st) {
    const CommandDTO m = DealtMatch().GetBaseCommand();
    for (auto _ : st) {
        const std::string text = m.ToJson().ToString();
        // A fresh target each time keeps fields of an earlier parse out of this one.
        CommandDTO back;
        benchmark::DoNotOptimize(back.Parse(engine::JsonNode::Parse(text)));
    }
}
BENCHMARK(BM_MessageJsonRoundTrip);

}  // namespace

BENCHMARK_MAIN();
