/*
 * Plays a timed currency flight made of particle bursts and two sounds. Launch fixes the positions
 * and the burst size, then schedules everything through RunDelayed: an outer step plays the start
 * sound, moves the target rects and schedules the bursts, while the end sound has its own timer.
 * Emit picks the emitter of the currency and adds to _emitted, which Launch resets. The callbacks
 * hold an engine reference and do nothing once the spawner is gone.
 */
#include "economy/CurrencyParticlesSpawner.h"

#include <algorithm>
#include <string>

#include "economy/CurrencySpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/WorldRenderers.h"
#include "foundation/services/BehaviourExtensions.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {

engine::Ref<CurrencyParticlesSpawner>& TheInstance() {
    static engine::Ref<CurrencyParticlesSpawner> instance;
    return instance;
}

}  // namespace

CurrencyParticlesSpawner* CurrencyParticlesSpawner::Instance() {
    return TheInstance().Get();
}

void CurrencyParticlesSpawner::Awake() {
    uikit::ClaimFirstInstance(TheInstance(), this, "One CurrencySpawner Destroyed");
}

// Builds the whole object tree in code: two empty rects for the target and one emitter per
// currency, all children of the spawner's object.
CurrencyParticlesSpawner* CurrencyParticlesSpawner::Create(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::CreateUI("CurrencyParticlesSpawner", parent);
    auto* spawner = object->AddComponent<CurrencyParticlesSpawner>();
    spawner->ThisRect = uikit::RectOf(object);
    spawner->ForceFieldRect = uikit::RectOf(engine::GameObject::CreateUI("ForceField", object->transform()));
    spawner->ColliderRect = uikit::RectOf(engine::GameObject::CreateUI("Collider", object->transform()));
    // Each row points at the spawner's own fields, so the loop below can build an emitter and link
    // it without a branch per currency.
    const struct {
        const char* name;
        engine::Color color;
        engine::Ref<engine::ParticleBurst>* burst;
        engine::Ref<engine::RectTransform>* rect;
    } emitters[] = {{"CoinParticle", engine::Color(0.98f, 0.8f, 0.25f, 1), &spawner->CoinParticle, &spawner->CoinRect},
                    {"ChipParticle", engine::Color(0.35f, 0.7f, 0.98f, 1), &spawner->ChipParticle, &spawner->ChipRect},
                    {"GemParticle", engine::Color(0.55f, 0.95f, 0.6f, 1), &spawner->GemParticle, &spawner->GemRect}};
    for (const auto& e : emitters) {
        engine::GameObject* emitter = engine::GameObject::CreateUI(e.name, object->transform());
        auto* burst = emitter->AddComponent<engine::ParticleBurst>();
        burst->startColor = e.color;
        burst->size = 14;
        burst->lifetime = 1.6f;
        burst->hasTarget = true;
        *e.burst = burst;
        *e.rect = uikit::RectOf(emitter);
    }
    return spawner;
}

// Integer division drops the remainder. An amount of 10 is raised to 30 and gives 10 per burst;
// 100 gives 33, so 99 in three bursts; 1000 is held to 360 and gives 120. The divisor 3 has to
// match kCycles for the total to fit the amount.
int CurrencyParticlesSpawner::PerBurstCount(int amount) {
    return std::clamp(amount, 30, 360) / 3;
}

void CurrencyParticlesSpawner::Launch(FlyCoinArgs args, float globalDelay, int amount, float delayRange) {
    engine::Log::Info("Launch amount: " + std::to_string(amount));
    // Runs on the local copy of args before the lambdas capture it, so the delayed steps all use
    // the positions as they were at launch.
    CurrencySpawner::ConvertPositions(args);
    const int count = PerBurstCount(amount);
    const VirtualCurrency currency = args.Currency;
    // The counter is shared by the whole spawner: a launch made while an earlier one is still
    // emitting restarts it, and the remaining bursts of both add to it.
    _emitted = 0;
    engine::Ref<CurrencyParticlesSpawner> self(this);
    BehaviourExtensions::RunDelayed(
        this,
        [self, args, count, currency] {
            if (!self) return;
            self->PlayStartSound(currency);
            if (engine::RectTransform* field = self->ForceFieldRect.Get()) field->SetPosition(args.DestinationPos);
            if (engine::RectTransform* collider = self->ColliderRect.Get()) collider->SetPosition(args.DestinationPos);
            // These timers start inside the delayed step, so their times add to globalDelay. With
            // a delay of 0.5 s the bursts come at about 0.55, 0.65 and 0.75 s.
            for (int cycle = 0; cycle < kCycles; ++cycle)
                BehaviourExtensions::RunDelayed(
                    self.Get(),
                    [self, args, count, currency] {
                        if (self) self->Emit(currency, args, count);
                    },
                    kFirstBurstAt + cycle * kCycleInterval);
        },
        globalDelay);
    // Timed from the launch itself and not from the last burst: a delay of 0.5 s and a delayRange
    // of 1 put the end sound at 1.2 s. A longer delayRange moves only this sound, not the bursts.
    BehaviourExtensions::RunDelayed(
        this,
        [self, currency] {
            if (self) self->PlayEndSound(currency);
        },
        globalDelay + 0.7f * delayRange);
}

void CurrencyParticlesSpawner::Emit(VirtualCurrency currency, FlyCoinArgs args, int count) {
    engine::ParticleBurst* burst = nullptr;
    engine::RectTransform* rect = nullptr;
    switch (currency) {
        case VirtualCurrency::coins: burst = CoinParticle.Get(), rect = CoinRect.Get(); break;
        case VirtualCurrency::chips: burst = ChipParticle.Get(), rect = ChipRect.Get(); break;
        case VirtualCurrency::gems: burst = GemParticle.Get(), rect = GemRect.Get(); break;
        // An unknown currency has no emitter, so nothing is emitted or counted.
        default: return;
    }
    if (!burst) return;
    if (rect) rect->SetPosition(args.SourcePos);
    // The collider rect comes first, then the force field rect, then the plain destination. Launch
    // moves both rects to the destination, so the fallbacks lead to the same place.
    engine::RectTransform* target = ColliderRect.Get() ? ColliderRect.Get() : ForceFieldRect.Get();
    burst->hasTarget = true;
    burst->target = target ? target->position() : args.DestinationPos;
    burst->EmitAt(args.SourcePos, count);
    // Counts the particles asked for; a missing emitter has already returned above and adds none.
    _emitted += count;
}

void CurrencyParticlesSpawner::PlayStartSound(VirtualCurrency currency) {
    AudioService* audio = Managers::Audio();
    if (!audio) return;
    // Chips and gems share one sound, here and at the end of the flight; without an audio service
    // the flight goes on in silence.
    switch (currency) {
        case VirtualCurrency::coins: audio->PlaySound("game_coins_bank_start", -1, 0, 0); break;
        case VirtualCurrency::chips:
        case VirtualCurrency::gems: audio->PlaySound("game_chips_bank_start", -1, 0, 0); break;
    }
}

void CurrencyParticlesSpawner::PlayEndSound(VirtualCurrency currency) {
    AudioService* audio = Managers::Audio();
    if (!audio) return;
    switch (currency) {
        case VirtualCurrency::coins: audio->PlaySound("game_coins_bank_end", -1, 0, 0); break;
        case VirtualCurrency::chips:
        case VirtualCurrency::gems: audio->PlaySound("game_chips_bank_end", -1, 0, 0); break;
    }
}

}  // namespace zavik
