#pragma once
// The filter of a rating-game search: allowed values per rule, and the bet bounds.
#include <string>
#include <vector>

namespace zavik {

struct GameFilterParams {
    // The body of a rating-game join request; a list without values is left out.
    std::string ToFilterGamesParams() const;

    std::vector<int> Perevodnoy;  // booleans as 1 and 0
    std::vector<int> Podkidnoy;
    std::vector<int> StepByStep;
    std::vector<int> RoomSize;
    std::vector<int> DeckSize;
    std::vector<int> Private;
    int ChipsMinBet = 0;
    int ChipsMaxBet = 0;
    int CoinsBet = 0;
};

}  // namespace zavik
