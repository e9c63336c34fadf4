/*
 * Builds an inactive sample card for each built-in deck that has no pool yet, hands it to the
 * PoolSetup as a pool part and then initializes the setup.
 */
#include "table/GameInitiator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "table/BuiltInSkins.h"
#include "table/CardModel.h"
#include "table/PoolObject.h"
#include "table/PoolSetup.h"

namespace zavik {

void GameInitiator::InitPool() {
    // The type is qualified because the member PoolSetup hides the class name here.
    zavik::PoolSetup* setup = PoolSetup.Get();
    if (!setup) {
        engine::Log::Error("GameInitiator.InitPool: no pool setup");
        return;
    }
    for (const BuiltInDeck& deck : kBuiltInDecks) {
        // Decks already pooled are skipped, and a deck whose model fails to load is logged without
        // holding up the others.
        if (PoolManager::HasPool(deck.name)) continue;
        engine::GameObject* sample = CardModel::MakeSample(BuiltInSkins::Load(deck.path), deck.name);
        if (!sample) {
            engine::Log::Error(std::string("GameInitiator.InitPool: no card model at ") + deck.path);
            continue;
        }
        sample->SetActive(false);
        PoolManager::PoolPart part;
        part.name = deck.name;
        part.sample = sample->GetComponent<PoolObject>();
        part.count = kPoolSize;
        part.deepCopy = true;
        setup->AddPoolPart(part);
    }
    setup->Initialize();
}

}  // namespace zavik
