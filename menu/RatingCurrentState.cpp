/*
 * Follows joined and leaving games while enabled. OnEnable also reads the current list, which
 * catches up on changes that came while the component was disabled.
 */
#include "menu/RatingCurrentState.h"

#include "backend/LobbyChannel.h"
#include "menu/CurrentGamesList.h"

namespace zavik {

void RatingCurrentState::OnEnable() {
    _joined = LobbyChannel::JoinGameReceived.Subscribe([this](const GameData& game) {
        if (game.GameMode == GameMode::Rating) SetContinue(true);
    });
    _leaving = CurrentGamesList::GameLeaving.Subscribe([this](const GameData& game) {
        CurrentGamesList* list = CurrentGamesList::Instance();
        // Leaving a game of another mode must not end the continue look, so the id is checked
        // against the list first.
        if (list != nullptr && game.GameId && list->IsRatingGame(*game.GameId)) SetContinue(false);
    });
    CurrentGamesList* list = CurrentGamesList::Instance();
    SetContinue(list != nullptr && list->HasRatingGame());
}

void RatingCurrentState::OnDisable() {
    _joined.Disconnect();
    _leaving.Disconnect();
}

void RatingCurrentState::SetContinue(bool shown) {
    _continueShown = shown;
    if (engine::GameObject* look = ContinueState.Get()) look->SetActive(shown);
    if (engine::GameObject* look = NewState.Get()) look->SetActive(!shown);
}

}  // namespace zavik
