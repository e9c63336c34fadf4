#pragma once
// What a bot decides to do now.

namespace zavik {

enum class GameAction : int {
    Skip = 0,     // do nothing now; the engine asks again after its next delay
    Pass = 1,     // stop attacking for this round
    Passing = 2,  // transfer the attack with a card of the attacked rank
    Hit = 3,      // lay an attacking card
    Cover = 4,    // beat the hit in a table slot
    Grab = 5,     // take the table
};

const char* GameActionName(GameAction action);

}  // namespace zavik
