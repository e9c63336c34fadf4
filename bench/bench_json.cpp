// Parse and write speed of the lenient JSON layer on a match-message-sized document, the read of
// a catalogue-sized reply into its records, and the read of an object of tens of thousands of keys.
#include <benchmark/benchmark.h>

#include <string>

#include "backend/records/ServerProductList.h"
#include "engine/json/Json.h"

namespace {

std::string MatchMessage() {
    std::string players;
    for (int seat = 1; seat <= 4; ++seat) {
        if (seat > 1) players += ",";
        players += R"({"id":"user-)" + std::to_string(seat) + R"(","username":"Player )" + std::to_string(seat) +
                   R"(","country":"DE","avatar":"https://example.invalid/a.png","chips":"1500","position":)" +
                   std::to_string(seat) +
                   R"(,"controlled_by_bot":false,"is_bot":"0","confirm":true,"online":true,)"
                   R"("league":2,"division":1,"avatar_frame_id":"-1","cards":[)";
        for (int c = 0; c < 6; ++c)
            players += (c ? "," : "") + std::string(R"({"id":)") + std::to_string(seat * 10 + c) + R"(,"rank":)" +
                       std::to_string(6 + c) + R"(,"suit":)" + std::to_string(1 + c % 4) + "}";
        players += "]}";
    }
    return R"({"command":"update_game","game":{"id":"g-42","game_phase":4,"room_size":4,"deck_size":36,)"
           R"("perevodnoy":"1","podkidnoy":2,"trump_suit":3,"defender":2,"position_player":[)" +
           players +
           R"(],"table":[{"id":1,"rank":7,"suit":2,"slot":0},{"id":2,"rank":9,"suit":2,"slot":0,"cover":1}]}})";
}

std::string Catalogue() {
    std::string items;
    for (int i = 0; i < 300; ++i) {
        if (i) items += ",";
        items += R"({"id":")" + std::to_string(i) + R"(","codename":"item_)" + std::to_string(i) +
                 R"(","name_en":"Item","name_ru":"Predmet","hidden":false,"priority":)" + std::to_string(i % 17) +
                 R"(,"coins":"100","type":1,"dlc_pack_id":"0"})";
    }
    return R"({"products":[],"skin":[)" + items + R"(],"booster":[)" + items + "]}";
}

void BM_ParseMatchMessage(benchmark::State& state) {
    const std::string text = MatchMessage();
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonNode::Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMatchMessage);

void BM_WriteMatchMessage(benchmark::State& state) {
    const engine::JsonNode doc = engine::JsonNode::Parse(MatchMessage());
    std::string out;
    for (auto _ : state) {
        out.clear();
        doc.WriteTo(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteMatchMessage);

void BM_ReadCatalogue(benchmark::State& state) {
    const std::string text = Catalogue();
    for (auto _ : state) benchmark::DoNotOptimize(zavik::ServerProductList(text));
}
BENCHMARK(BM_ReadCatalogue);

// A hostile reply: one object of state.range(0) distinct keys. Reading it looks up every key it
// adds, so it is linear only while a member is found without a search.
void BM_ParseObjectOfManyKeys(benchmark::State& state) {
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":1";
    text += "}";
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonNode::Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseObjectOfManyKeys)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
