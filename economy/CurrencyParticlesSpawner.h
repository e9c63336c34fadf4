// The scene's particle fly-in of currency: Launch emits three bursts, 0.1 s apart, from the
// currency's emitter at the source, pulled towards the destination and ended there. Each burst
// holds a third of the amount, the amount first held to 30 .. 360. The start sound plays with the
// emission, the end sound 0.7 x delayRange after the launch's delay. The first spawner of a scene
// is the Instance; a later one destroys itself.
#pragma once

#include "economy/FlyCoinArgs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleBurst;
}

namespace zavik {

class CurrencyParticlesSpawner : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyParticlesSpawner"; }
    static constexpr int kCycles = 3;
    static constexpr float kFirstBurstAt = 0.05f;
    static constexpr float kCycleInterval = 0.1f;

    static CurrencyParticlesSpawner* Instance();
    // A spawner under `parent` with one burst per currency.
    static CurrencyParticlesSpawner* Create(engine::Transform* parent);

    engine::Ref<engine::RectTransform> ThisRect;
    // The burst's target: where the particles are pulled and where they end.
    engine::Ref<engine::RectTransform> ForceFieldRect;
    engine::Ref<engine::RectTransform> ColliderRect;
    engine::Ref<engine::ParticleBurst> CoinParticle, ChipParticle, GemParticle;
    engine::Ref<engine::RectTransform> CoinRect, ChipRect, GemRect;

    void Launch(FlyCoinArgs args, float globalDelay, int amount, float delayRange);
    void PlayStartSound(VirtualCurrency currency);
    void PlayEndSound(VirtualCurrency currency);

    // The particles one burst emits for a launch of `amount`.
    static int PerBurstCount(int amount);
    // What the last launch's bursts emitted so far, in all.
    int Emitted() const { return _emitted; }

    void Awake() override;

private:
    void Emit(VirtualCurrency currency, FlyCoinArgs args, int count);

    int _index = 0;
    int _emitted = 0;
};

}  // namespace zavik
