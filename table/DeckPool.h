// Where every card object of the table comes from: the pool of the deck skin in force. The deck,
// the hands, the table slots and the discard pile all take their cards here. A deck whose pool
// was never registered (a download that failed in a free room) is served from "deck_standard",
// with an error line, so a card is never missing because of a skin.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace zavik {

class DeckPool {
public:
    static constexpr const char* kFallbackDeck = "deck_standard";

    // A card object of the current deck skin (ZavikGame's CurrentSkinDeck), activated; null only
    // when not even "deck_standard" has a pool.
    static engine::GameObject* TakeCard();
    // A card object of the named deck, or of "deck_standard" when that deck has no pool.
    static engine::GameObject* TakeCard(const std::string& deck);
};

}  // namespace zavik
