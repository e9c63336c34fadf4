/*
 * Gives each bot decision a fixed text name, with a value outside the enum falling past the switch
 * to "Skip".
 */
#include "rules/GameAction.h"

namespace zavik {

const char* GameActionName(GameAction action) {
    switch (action) {
        case GameAction::Skip: return "Skip";
        case GameAction::Pass: return "Pass";
        case GameAction::Passing: return "Passing";
        case GameAction::Hit: return "Hit";
        case GameAction::Cover: return "Cover";
        case GameAction::Grab: return "Grab";
    }
    return "Skip";
}

}  // namespace zavik
