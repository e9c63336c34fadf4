/*
 * Gives each card of a deck an id of 16 random hex digits, drawing again while the id is already
 * used in this deck.
 */
#include "rules/ICardIdScheme.h"

#include "rules/IRandomSource.h"

#include <string>
#include <unordered_set>

namespace zavik {

void OpaqueCardIds::AssignIds(CardList& deck) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::unordered_set<std::string> used;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        std::string id;
        do {
            id.assign(16, '0');
            for (char& c : id) c = kHex[_random.Range(0, 16)];
        } while (id == "0" || !used.insert(id).second);
        // Only a copy is changed here, so Set must write it back.
        CardValue card = deck.Get(i);
        card.Id = id;
        deck.Set(i, card);
    }
}

}  // namespace zavik
