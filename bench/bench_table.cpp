// Frame cost of the busy dealt table, headless, one core: the real table scene with six seats
// holding all 36 cards (six fans, the pile dealt out and the trump-suit sign shown), six covered
// attacks on the table slots, ten cards on the discard pile, every seat's turn ring running, the
// main player's panel and a status line, the main hand re-laying itself and another seat showing
// its lowest trump while the frames are measured
// (the game time scale is stretched so both keep running), next to the busy screen of
// bench_frame in the same run. One iteration is Engine::Step plus the software render of a
// 750 x 1334 frame. The "allocs" counter is heap allocations per frame; a steady frame makes none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "BusyScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/SceneRenderer.h"
#include "foundation/debug/KeyEvents.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardShadowFast.h"
#include "table/Deck.h"
#include "table/Hand.h"
#include "table/Muck.h"
#include "table/PoolManager.h"
#include "table/StatusBar.h"
#include "table/Table.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replacement pair allocates with malloc and frees with free; GCC, seeing the operator new
// expression at the call sites, takes the free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using engine::Engine;
using zavik::CardRank;
using zavik::CardSuit;
using zavik::CardValue;

void Measure(benchmark::State& state, engine::SdlRenderer& renderer, engine::SceneRenderer& scene) {
    // The first frames draw the labels, convert the textures and grow the buffers to their size.
    for (int i = 0; i < 30; ++i) {
        Engine::Instance().Step(1 / 60.f);
        scene.Render(renderer);
        renderer.EndFrame();
    }
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        Engine::Instance().Step(1 / 60.f);
        scene.Render(renderer);
        renderer.EndFrame();
        ++frames;
    }
    state.counters["allocs"] =
        benchmark::Counter(frames ? static_cast<double>(g_allocations.load() - before) / frames : 0);
    state.counters["graphics"] = scene.lastGraphicCount();
}

// What a variant of the dealt table leaves out, to show where the frame goes.
enum class LeftOut { Nothing = 0, CardShadows = 1, Cloth = 2 };

// The dealt table: the scene of the client's table screen, six seats of six cards each.
void BuildDealtTable(LeftOut leftOut) {
    zavik::PoolManager::ResetForTests();
    zavik::BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
    // The developer keys' hook asks the services holder for the settings every frame (once the
    // holder is gone, with a warning each time); the table is measured without the services.
    for (zavik::KeyEvents* keys : engine::SceneManager::FindObjectsOfType<zavik::KeyEvents>(false))
        keys->SetEnabled(false);
    Engine::Instance().Step(1 / 60.f);
    zavik::ZavikGame* game = zavik::ZavikGame::Instance();
    game->TrumpSuit = CardSuit::suit_S;
    int dealt = 0;
    zavik::Hand* main = nullptr;
    zavik::Hand* other = nullptr;
    CardValue lowest;
    for (const auto& view : game->PlayerSets[4].Set) {
        zavik::IPlayerView* seat = view.Get();
        if (!seat) continue;
        seat->Activate();
        auto* hand = dynamic_cast<zavik::Hand*>(seat->Hand());
        if (!hand) continue;
        std::vector<CardValue> cards;
        for (int i = 0; i < 6; ++i, ++dealt)
            cards.emplace_back(zavik::CardIdText("c" + std::to_string(dealt)), static_cast<CardRank>(6 + dealt % 9),
                               static_cast<CardSuit>(1 + dealt / 9), 11);
        hand->SetCards(cards, CardSuit::suit_S);
        if (hand->IsMainHand())
            main = hand;
        else if (!other) {
            other = hand;
            lowest = cards[2];
        }
    }
    if (auto* deck = dynamic_cast<zavik::Deck*>(game->Deck.Get()))
        deck->SetCards(0, CardValue(), CardValue(zavik::CardIdText("c30"), CardRank::rank_6, CardSuit::suit_S, 11),
                       CardSuit::suit_S);
    // Six covered attacks, a discard pile, every seat's ring running and a status line.
    std::vector<CardValue> attacks;
    for (int i = 1; i <= 6; ++i) {
        const zavik::CardIdText hit("t" + std::to_string(i));
        attacks.emplace_back(hit, static_cast<CardRank>(5 + i), CardSuit::suit_H, zavik::kPositionTable, i);
        attacks.emplace_back(zavik::CardIdText("u" + std::to_string(i)), CardRank::rank_A, CardSuit::suit_S,
                             zavik::kPositionTable, i, hit);
    }
    if (zavik::ITable* slots = game->Table.Get()) slots->SetState(attacks);
    if (zavik::IMuck* muck = game->Muck.Get()) muck->UpdateCards(10);
    for (const auto& view : game->PlayerSets[4].Set)
        if (zavik::IPlayerView* seat = view.Get()) seat->RunAttack(60000, 60000, false);
    if (zavik::IStatusBar* status = game->StatusBar.Get()) status->SpawnTrump(CardSuit::suit_S);
    // Stretched, so the re-lay and the trump show are still running in every measured frame.
    zavik::ZavikGame::TimeScale = 10000;
    if (main) main->RebuildCards(true, 0.3f);
    if (other) other->OnDrawComplete(lowest);
    for (engine::SpriteRenderer* sprite : engine::SceneManager::FindObjectsOfType<engine::SpriteRenderer>(false)) {
        const bool shadow = sprite->gameObject()->GetComponent<zavik::CardShadowFast>() != nullptr;
        const bool cloth = sprite->sortingOrder < 0;
        if ((leftOut == LeftOut::CardShadows && shadow) || (leftOut == LeftOut::Cloth && cloth))
            sprite->gameObject()->SetActive(false);
    }
}

void BM_DealtTableFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    Engine::Instance().Reset();
    engine::Screen::SetSize(750, 1334);
    BuildDealtTable(static_cast<LeftOut>(state.range(0)));
    auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
    engine::SceneRenderer scene;
    Measure(state, *renderer, scene);
    state.counters["cards"] = static_cast<double>(engine::SceneManager::FindObjectsOfType<zavik::Card>(false).size());
    state.counters["animated"] = [] {
        int n = 0;
        for (zavik::Card* card : engine::SceneManager::FindObjectsOfType<zavik::Card>(false)) n += card->IsAnimated();
        return static_cast<double>(n);
    }();
    zavik::ZavikGame::TimeScale = 1;
    Engine::Instance().Reset();
    zavik::PoolManager::ResetForTests();
}
// 0: the whole table; 1: without the cards' shadows; 2: without the table cloth.
BENCHMARK(BM_DealtTableFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// bench_frame's busy screen with the table showing through (its cards drawn), for comparison.
void BM_BusyScreenFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    Engine::Instance().Reset();
    engine::Screen::SetSize(750, 1334);
    busy_screen::labels = 0;
    busy_screen::BuildBusyScreen(false);
    auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
    engine::SceneRenderer scene;
    Measure(state, *renderer, scene);
    Engine::Instance().Reset();
}
BENCHMARK(BM_BusyScreenFrame)->Unit(benchmark::kMillisecond);

// `--screenshot DIR`: instead of measuring, draws each variant of the dealt table for a fixed
// number of frames and writes its last frame as DIR/table_<variant>.png (and the busy screen as
// DIR/busy.png), so two builds of the renderer can be compared pixel by pixel.
int WriteScreenshots(const std::string& dir) {
    engine::Log::SetStderrEnabled(false);
    auto frames = [](engine::SdlRenderer& renderer, engine::SceneRenderer& scene) {
        for (int i = 0; i < 12; ++i) {
            Engine::Instance().Step(1 / 60.f);
            scene.Render(renderer);
            renderer.EndFrame();
        }
    };
    bool ok = true;
    for (int variant = 0; variant <= 2; ++variant) {
        Engine::Instance().Reset();
        engine::Screen::SetSize(750, 1334);
        BuildDealtTable(static_cast<LeftOut>(variant));
        auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
        engine::SceneRenderer scene;
        frames(*renderer, scene);
        ok &= renderer->SaveScreenshot(dir + "/table_" + std::to_string(variant) + ".png");
        zavik::ZavikGame::TimeScale = 1;
        Engine::Instance().Reset();
        zavik::PoolManager::ResetForTests();
    }
    Engine::Instance().Reset();
    engine::Screen::SetSize(750, 1334);
    busy_screen::labels = 0;
    busy_screen::BuildBusyScreen(false);
    auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
    engine::SceneRenderer scene;
    frames(*renderer, scene);
    ok &= renderer->SaveScreenshot(dir + "/busy.png");
    Engine::Instance().Reset();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--screenshot") return WriteScreenshots(argv[i + 1]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
