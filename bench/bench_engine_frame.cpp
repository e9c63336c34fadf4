// The frame loop under load: a busy frame of scene objects with per-frame updates, repeating
// delayed calls and routines, stepped on the virtual clock.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// Counts heap allocations, so the report shows that a steady frame makes none. (GCC mistakes the
// replaced operator pair for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

class Spinner : public Behaviour {
public:
    void Awake() override {
        RegisterInvoke("Pulse", [this] { ++pulses; });
    }
    void Update() override { transform()->SetLocalRotation({0, 0, angle += 1.0f}); }
    float angle = 0;
    int pulses = 0;
};

class Idle : public Behaviour {};

Routine Breathe(Spinner* s) {
    for (;;) {
        co_await WaitForSeconds{0.05f};
        s->angle *= 0.5f;
        co_await NextFrame{};
    }
}

void BuildScene(int objects) {
    Engine::Instance().Reset();
    for (int i = 0; i < objects; ++i) {
        GameObject* go = GameObject::Create("spinner");
        auto* s = go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
        if (i % 4 == 0) s->InvokeRepeating("Pulse", 0.1f, 0.25f);
        if (i % 8 == 0) s->StartCoroutine(Breathe(s));
    }
    Engine::Instance().Step(1.0f / 60);  // Start pass
}

void BusyFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    BuildScene(static_cast<int>(state.range(0)));
    const long before = allocations.load();
    for (auto _ : state) Engine::Instance().Step(1.0f / 60);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Instance().Reset();
}
BENCHMARK(BusyFrame)->Arg(100)->Arg(500)->Arg(2000);

// The scheduler alone, as the rules simulator drives it: one-shot calls re-armed every time.
class Rearm : public Behaviour {
public:
    void Awake() override {
        RegisterInvoke("Next", [this] {
            ++turns;
            Invoke("Next", 0.3f);
        });
        Invoke("Next", 0.3f);
    }
    long turns = 0;
};

void SchedulerChurn(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine::Instance().Reset();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("table")->AddComponent<Rearm>();
    const long before = allocations.load();
    for (auto _ : state) Engine::Instance().Step(0.1f);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    Engine::Instance().Reset();
}
BENCHMARK(SchedulerChurn)->Arg(6)->Arg(600);

}  // namespace

BENCHMARK_MAIN();
