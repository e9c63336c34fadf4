// The table scene's start-up step that pools the five built-in decks ("deck_atlas",
// "deck_standard", "deck_russia", "deck_jumbo", "deck_jumbo_2"), 36 deep copies each, through
// the scene's PoolSetup. It runs once before the first card object is taken.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class PoolSetup;

class GameInitiator : public engine::Behaviour {
public:
    static const char* ClassName() { return "GameInitiator"; }

    struct BuiltInDeck {
        const char* name;
        const char* path;
    };
    static constexpr std::array<BuiltInDeck, 5> kBuiltInDecks = {{
        {"deck_atlas", "Zavik/Decks/Atlas/Card Atlas"},
        {"deck_standard", "Zavik/Decks/Standard/Card Standard"},
        {"deck_russia", "Zavik/Decks/Russian/Card Russian"},
        {"deck_jumbo", "Zavik/Decks/Jumbo/Card Jumbo"},
        {"deck_jumbo_2", "Zavik/Decks/Jumbo 2/Card Jumbo 2"},
    }};
    static constexpr int kPoolSize = 36;

    void InitPool();

    engine::Ref<zavik::PoolSetup> PoolSetup;
};

}  // namespace zavik
