// The scene's fly-in of currency sprites: Launch takes free sprites from the pool of the args'
// currency, one shared cursor walking all three pools, and flies `amount` of them from the
// source to the destination after `globalDelay`, each held back by a random share of
// `delayRange`. The start sound plays once they are all in the air; the end sound
// 0.7 x delayRange later. The first spawner of a scene is the Instance; a later one destroys
// itself.
#pragma once

#include <vector>

#include "economy/FlyCoin.h"
#include "economy/FlyCoinArgs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class CurrencySpawner : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencySpawner"; }
    // Slots a launch visits at most before it gives up.
    static constexpr int kMaxVisits = 99;

    static CurrencySpawner* Instance();

    engine::Ref<engine::RectTransform> ThisRect;
    std::vector<engine::Ref<FlyCoin>> FlyCoins;
    std::vector<engine::Ref<FlyCoin>> FlyChips;
    std::vector<engine::Ref<FlyCoin>> FlyGems;

    // A spawner under `parent` with `poolSize` sprites of each currency.
    static CurrencySpawner* Create(engine::Transform* parent, int poolSize);

    void Launch(FlyCoinArgs args, float globalDelay, int amount, float delayRange);
    void PlayStartSound(VirtualCurrency currency);
    void PlayEndSound(VirtualCurrency currency);

    // Fills SourcePos and DestinationPos from the args' rectangles. Every canvas is a screen-space
    // overlay, so a canvas never differs from the root's and the world positions stand as they are.
    static void ConvertPositions(FlyCoinArgs& args);

    int Index() const { return _index; }

    void Awake() override;

private:
    std::vector<engine::Ref<FlyCoin>>* PoolOf(VirtualCurrency currency);
    void LaunchNow(const FlyCoinArgs& args, int amount, float delayRange);

    int _index = 0;
};

}  // namespace zavik
