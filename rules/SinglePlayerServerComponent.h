#pragma once
// The local server as a component of the table scene. A scene holds one: a second one, when it
// wakes, writes "One SinglePlayerServer Destroyed" to the debug log and destroys itself and its
// object. The match it builds is paced by the engine layer's delayed calls on this component, so
// it stops with the component; the table reaches it through Instance().

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "rules/BehaviourScheduler.h"
#include "rules/SeededRandom.h"
#include "rules/SinglePlayerServer.h"

#include <cstdint>
#include <memory>

namespace zavik {

class SinglePlayerServerComponent final : public engine::Behaviour {
public:
    // `seed` drives the shuffles and the bots; by default one of the system's random numbers.
    explicit SinglePlayerServerComponent(SinglePlayerInputs inputs = {}, std::uint64_t seed = RandomSeed());

    // The scene's local server; nothing when none is awake.
    static SinglePlayerServerComponent* Instance() { return _instance.Get(); }

    SinglePlayerServer& Server() { return *_server; }
    SinglePlayerGame& Game() { return _server->Game(); }
    // Starts the random source again from `seed`: the matches that follow repeat exactly.
    void Reseed(std::uint64_t seed) { _random.Seed(seed); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::uint64_t RandomSeed();

    static inline engine::Ref<SinglePlayerServerComponent> _instance;
    BehaviourScheduler _scheduler;
    SeededRandom _random;
    std::unique_ptr<SinglePlayerServer> _server;
};

}  // namespace zavik
