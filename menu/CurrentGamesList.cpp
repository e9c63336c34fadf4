/*
 * Keeps one in-memory list of the user's games in step with the lobby channel and answers
 * questions about it. Start subscribes the handlers, which edit Games and then raise Changed, so a
 * listener that reads the list inside Changed sees the new state. The queries scan the list afresh
 * at each call and store no result.
 */
#include "menu/CurrentGamesList.h"

#include <algorithm>

#include "backend/LobbyChannel.h"
#include "engine/core/GameObject.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void CurrentGamesList::Start() {
    // An instance that does not win the claim returns before subscribing, so its handlers never
    // hear the channel.
    if (!uikit::ClaimFirstInstance(_instance, this, nullptr)) return;
    Games.clear();
    _current = LobbyChannel::CurrentGamesReceived.Subscribe([this](const RoomsListDTO& list) { OnCurrentGames(list); });
    _joined = LobbyChannel::JoinGameReceived.Subscribe([this](const GameData& game) { OnJoinGame(game); });
    _left = LobbyChannel::LeaveGameReceived.Subscribe([this](const GameData& game) { OnLeaveGame(game); });
}

std::vector<GameData> CurrentGamesList::FreeGamesList() const {
    std::vector<GameData> free;
    for (const GameData& game : Games)
        if (game.GameMode == GameMode::Free) free.push_back(game);
    return free;
}

bool CurrentGamesList::IsRatingGame(std::string_view gameId) const {
    return std::any_of(Games.begin(), Games.end(), [&](const GameData& game) {
        return game.GameId && *game.GameId == gameId && game.GameMode == GameMode::Rating;
    });
}

bool CurrentGamesList::HasRatingGame() const {
    return std::any_of(Games.begin(), Games.end(),
                       [](const GameData& game) { return game.GameMode == GameMode::Rating; });
}

bool CurrentGamesList::FindGame(std::string_view gameId) const {
    return std::any_of(Games.begin(), Games.end(),
                       [&](const GameData& game) { return game.GameId && *game.GameId == gameId; });
}

void CurrentGamesList::OnCurrentGames(const RoomsListDTO& list) {
    Games = list.Games;
    Changed.Invoke();
}

void CurrentGamesList::OnJoinGame(const GameData& game) {
    // A repeated join for a listed id is dropped without raising Changed; a game without an id
    // cannot be matched and is appended.
    if (game.GameId && FindGame(*game.GameId)) return;
    Games.push_back(game);
    Changed.Invoke();
}

void CurrentGamesList::OnLeaveGame(const GameData& game) {
    // Raised even when the game turns out not to be listed; Changed follows only after a real
    // removal.
    GameLeaving.Invoke(game);
    const auto found =
        std::find_if(Games.begin(), Games.end(), [&](const GameData& listed) { return listed.GameId == game.GameId; });
    if (found == Games.end()) return;
    Games.erase(found);
    Changed.Invoke();
}

}  // namespace zavik
