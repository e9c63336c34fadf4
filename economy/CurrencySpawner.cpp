/*
 * Flies pooled currency sprites across the screen and times the two sounds that go with them.
 * Create fills one pool per currency; Launch fixes the end points at once and queues two delayed
 * calls, one to LaunchNow, which picks idle sprites, and one to PlayEndSound. The pools share
 * _index, so a launch resumes from where the last one stopped, even when that one used another
 * currency.
 */
#include "economy/CurrencySpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Random.h"
#include "foundation/services/BehaviourExtensions.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {

// A function-local static, so the reference exists from the first call on, whatever order the
// program's globals are built in.
engine::Ref<CurrencySpawner>& TheInstance() {
    static engine::Ref<CurrencySpawner> instance;
    return instance;
}

}  // namespace

CurrencySpawner* CurrencySpawner::Instance() {
    return TheInstance().Get();
}

void CurrencySpawner::Awake() {
    uikit::ClaimFirstInstance(TheInstance(), this, "One CurrencySpawner Destroyed");
}

CurrencySpawner* CurrencySpawner::Create(engine::Transform* parent, int poolSize) {
    engine::GameObject* object = engine::GameObject::CreateUI("CurrencySpawner", parent);
    auto* spawner = object->AddComponent<CurrencySpawner>();
    spawner->ThisRect = uikit::RectOf(object);
    const std::pair<VirtualCurrency, std::vector<engine::Ref<FlyCoin>>*> pools[] = {
        {VirtualCurrency::coins, &spawner->FlyCoins},
        {VirtualCurrency::chips, &spawner->FlyChips},
        {VirtualCurrency::gems, &spawner->FlyGems}};
    for (const auto& [currency, pool] : pools)
        for (int i = 0; i < poolSize; ++i) pool->push_back(FlyCoin::Create(object->transform(), currency));
    return spawner;
}

// A rectangle that is null or gone leaves its position as the caller set it, so args may carry
// plain points instead.
void CurrencySpawner::ConvertPositions(FlyCoinArgs& args) {
    if (engine::RectTransform* source = args.SourceRect.Get()) args.SourcePos = source->position();
    if (engine::RectTransform* destination = args.DestinationRect.Get()) args.DestinationPos = destination->position();
}

std::vector<engine::Ref<FlyCoin>>* CurrencySpawner::PoolOf(VirtualCurrency currency) {
    switch (currency) {
        case VirtualCurrency::coins: return &FlyCoins;
        case VirtualCurrency::chips: return &FlyChips;
        case VirtualCurrency::gems: return &FlyGems;
    }
    return nullptr;
}

void CurrencySpawner::Launch(FlyCoinArgs args, float globalDelay, int amount, float delayRange) {
    ConvertPositions(args);
    BehaviourExtensions::RunDelayed(
        this, [this, args, amount, delayRange] { LaunchNow(args, amount, delayRange); }, globalDelay);
    const VirtualCurrency currency = args.Currency;
    // Queued apart from the flight, so it plays however many sprites took off: with globalDelay
    // 0.5 and delayRange 1, at 1.2 seconds.
    BehaviourExtensions::RunDelayed(
        this, [this, currency] { PlayEndSound(currency); }, globalDelay + 0.7f * delayRange);
}

void CurrencySpawner::LaunchNow(const FlyCoinArgs& args, int amount, float delayRange) {
    static const std::vector<engine::Ref<FlyCoin>> kEmpty;
    const std::vector<engine::Ref<FlyCoin>>* pool = PoolOf(args.Currency);
    if (!pool) pool = &kEmpty;
    const int size = static_cast<int>(pool->size());
    // An empty or missing pool cuts amount to 0, which keeps the loop, and with it the division by
    // size, from running.
    amount = std::clamp(amount, 0, size);
    int launched = 0;
    // Busy slots use up visits too, and the walk may circle the pool: 12 slots allow eight full
    // rounds and three slots more. Running out of visits leaves launched short of amount, and then
    // the start sound stays silent.
    for (int visits = 0; launched < amount && visits < kMaxVisits; ++visits) {
        _index = (_index + 1) % size;
        FlyCoin* coin = (*pool)[static_cast<std::size_t>(_index)].Get();
        if (!coin || coin->IsPlaying()) continue;
        FlyCoinArgs copy = args;
        copy.Delay = engine::Random::Global().Range(0.0f, delayRange);
        coin->Launch(copy);
        ++launched;
    }
    if (launched == amount) PlayStartSound(args.Currency);
}

void CurrencySpawner::PlayStartSound(VirtualCurrency currency) {
    AudioService* audio = Managers::Audio();
    if (!audio) return;
    switch (currency) {
        case VirtualCurrency::coins: audio->PlaySound("game_coins_bank_start", -1, 0, 0); break;
        case VirtualCurrency::chips:
        case VirtualCurrency::gems: audio->PlaySound("game_chips_bank_start", -1, 0, 0); break;
    }
}

void CurrencySpawner::PlayEndSound(VirtualCurrency currency) {
    AudioService* audio = Managers::Audio();
    if (!audio) return;
    switch (currency) {
        case VirtualCurrency::coins: audio->PlaySound("game_coins_bank_end", -1, 0, 0); break;
        case VirtualCurrency::chips:
        case VirtualCurrency::gems: audio->PlaySound("game_chips_bank_end", -1, 0, 0); break;
    }
}

}  // namespace zavik
