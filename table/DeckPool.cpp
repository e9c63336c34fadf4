/*
 * Picks the deck name, asks PoolManager for a card of it and falls back to kFallbackDeck when that
 * gives none.
 */
#include "table/DeckPool.h"

#include "engine/core/Log.h"
#include "table/PoolManager.h"
#include "table/ZavikGame.h"

namespace zavik {

// Without a running ZavikGame there is no skin to ask for, so the fallback deck is used directly.
engine::GameObject* DeckPool::TakeCard() {
    ZavikGame* game = ZavikGame::Instance();
    return TakeCard(game ? game->CurrentSkinDeck() : std::string(kFallbackDeck));
}

engine::GameObject* DeckPool::TakeCard(const std::string& deck) {
    if (engine::GameObject* card = PoolManager::GetObject(deck)) return card;
    if (deck != kFallbackDeck)
        engine::Log::Error("DeckPool: no card pool for the deck \"" + deck + "\", taking a card of \"" + kFallbackDeck +
                           "\"");
    engine::GameObject* card = PoolManager::GetObject(kFallbackDeck);
    // The caller gets null in this case and must check for it.
    if (!card) engine::Log::Error(std::string("DeckPool: no card pool for \"") + kFallbackDeck + "\"");
    return card;
}

}  // namespace zavik
