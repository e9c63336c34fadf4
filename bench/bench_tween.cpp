// Tween layer costs: one frame of a busy screen's animations (50 running tweens and sequences on
// scene objects, looping so the frame is steady), the same through the engine's frame loop, and
// building a card flight. The "allocs" counter is heap allocations per frame; a steady frame
// makes none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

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

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
namespace Tweens = engine::Tweens;

class Fader : public engine::Behaviour {
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1;
};

// 30 single tweens and 20 sequences of four steps and two callbacks, all looping for ever.
struct BusyScreen {
    BusyScreen() {
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        const engine::CubicBezier fill(0.0f, 0.0f, 0.154f, 1.0f);
        for (int i = 0; i < 30; ++i) {
            GameObject* obj = GameObject::Create("card");
            auto* fader = obj->AddComponent<Fader>();
            switch (i % 3) {
                case 0:
                    Tweens::LocalMove(obj->transform(), {100.0f + i, 50, -1}, 0.5f + i * 0.01f)
                        .SetLoops(-1, LoopType::Yoyo);
                    break;
                case 1:
                    Tweens::LocalRotate(obj->transform(), {0, 0, 360}, 1.0f, engine::RotateMode::FastBeyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1);
                    break;
                default: Tweens::Fade(fader, 0, 0.7f).SetEase(fill).SetLoops(-1, LoopType::Yoyo); break;
            }
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* obj = GameObject::Create("balloon");
            engine::Sequence s = Tweens::Sequence();
            s.Append(Tweens::Scale(obj->transform(), 1.2f, 0.166f));
            s.Append(Tweens::Scale(obj->transform(), 1.0f, 0.0664f).SetEase(Ease::InOutCubic));
            s.Join(Tweens::LocalMoveX(obj->transform(), 30, 0.3f));
            s.Insert(0.1f, Tweens::LocalRotate(obj->transform(), {0, 0, 15}, 0.2f));
            s.InsertCallback(0.05f, [this] { ++callbacks; });
            s.AppendCallback([this] { ++callbacks; });
            s.SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart).SetTimeScale(1.0f + (i % 4) * 0.5f);
        }
    }
    ~BusyScreen() {
        engine::TweenManager::Instance().Reset();
        engine::Engine::Instance().Reset();
    }
    long callbacks = 0;
};

void BM_TweenFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    BusyScreen screen;
    auto& manager = engine::TweenManager::Instance();
    for (int i = 0; i < 10; ++i) manager.Update(1.0f / 60, 1.0f / 60);  // warm the lists
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        manager.Update(1.0f / 60, 1.0f / 60);
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / frames);
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
    benchmark::DoNotOptimize(screen.callbacks);
}
BENCHMARK(BM_TweenFrame);

void BM_TweenFrameThroughEngineStep(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    BusyScreen screen;
    auto& engineLoop = engine::Engine::Instance();
    for (int i = 0; i < 10; ++i) engineLoop.Step(1.0f / 60);
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engineLoop.Step(1.0f / 60);
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / frames);
}
BENCHMARK(BM_TweenFrameThroughEngineStep);

// Building, playing to its end and dropping one card flight of seven steps.
void BM_CardFlight(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    engine::Engine::Instance().Reset();
    engine::TweenManager::Instance().Reset();
    GameObject* card = GameObject::Create("card");
    engine::Transform* t = card->transform();
    const engine::CubicBezier e1(0.39f, 0, 1, 1), e2(0, 0, 0.154f, 1);
    auto& manager = engine::TweenManager::Instance();
    for (auto _ : state) {
        engine::Sequence s = Tweens::Sequence();
        s.Append(Tweens::Move(t, {120, 0, -1}, 0.1f).SetEase(e1));
        s.Append(Tweens::Move(t, {300, -400, -1}, 0.3667f).SetEase(e2));
        s.Insert(0.1f, Tweens::Rotate(t, {0, 0, 12}, 0.3667f).SetEase(Ease::Linear));
        s.Insert(0.1f, Tweens::Scale(t, 0.8f, 0.3667f).SetEase(Ease::Linear));
        s.InsertCallback(0, [] {});
        s.InsertCallback(0.05f, [] {});
        s.InsertCallback(0.4667f, [] {});
        for (int f = 0; f < 30; ++f) manager.Update(1.0f / 60, 1.0f / 60);
    }
    engine::TweenManager::Instance().Reset();
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_CardFlight);

}  // namespace

BENCHMARK_MAIN();
