/*
 * Wires a server to its own scheduler and random source, and keeps the first component to wake as
 * the shared instance until that one is destroyed.
 */
#include "rules/SinglePlayerServerComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <random>

namespace zavik {

SinglePlayerServerComponent::SinglePlayerServerComponent(SinglePlayerInputs inputs, std::uint64_t seed)
    : _scheduler(*this),
      _random(seed),
      _server(std::make_unique<SinglePlayerServer>(_scheduler, _random, std::move(inputs))) {}

std::uint64_t SinglePlayerServerComponent::RandomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

void SinglePlayerServerComponent::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::Log::Info("One SinglePlayerServer Destroyed");
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<SinglePlayerServerComponent>(this);
}

void SinglePlayerServerComponent::OnDestroy() {
    // Without this check, the end of a duplicate refused in Awake would clear the reference to the
    // survivor.
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace zavik
