#pragma once
// The phase of a match as every snapshot carries it ("game_phase", a number). The offline engine
// runs through PrepareGame to GameDone; Search and Confirmation belong to online tables.

#include "engine/json/JsonEnum.h"

namespace zavik {

enum class GamePhase : int {
    Search = 0,
    Confirmation = 1,
    PrepareGame = 2,
    Distribution = 3,  // dealing
    Action = 4,        // a round in play
    FillCards = 5,     // a round is over, hands are refilled
    GameDone = 6,
};

inline constexpr engine::EnumEntry<GamePhase> kGamePhaseNames[] = {
    {GamePhase::Search, "Search"},           {GamePhase::Confirmation, "Confirmation"},
    {GamePhase::PrepareGame, "PrepareGame"}, {GamePhase::Distribution, "Distribution"},
    {GamePhase::Action, "Action"},           {GamePhase::FillCards, "FillCards"},
    {GamePhase::GameDone, "GameDone"},
};

}  // namespace zavik
