// The user's current games, rating and free, kept from the lobby channel for the whole scene:
// the "games:list" reply replaces them, a joined game is added once, a left game is removed.
// The first instance of a scene serves as Instance; a later one removes itself and its object.
//
// Views that judge a left game against the list (the rating tab's look) listen to GameLeaving,
// which is raised with the left game before the list changes, so their answer never depends on
// which handler of the lobby channel runs first.
#pragma once

#include <string_view>
#include <vector>

#include "backend/records/GameData.h"
#include "backend/records/RoomsListDTO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class CurrentGamesList : public engine::Behaviour {
public:
    static CurrentGamesList* Instance() { return _instance.Get(); }

    std::vector<GameData> Games;

    // Raised with a left game while the list still holds it.
    static inline engine::Event<const GameData&> GameLeaving;
    // Raised after the list changed in any way.
    static inline engine::Event<> Changed;

    std::vector<GameData> FreeGamesList() const;
    bool IsRatingGame(std::string_view gameId) const;
    bool HasRatingGame() const;
    bool FindGame(std::string_view gameId) const;

    void OnCurrentGames(const RoomsListDTO& list);
    void OnJoinGame(const GameData& game);
    void OnLeaveGame(const GameData& game);

    static void ResetForTests() { _instance.Reset(); }

protected:
    void Start() override;

private:
    static inline engine::Ref<CurrentGamesList> _instance;
    engine::Connection _current;
    engine::Connection _joined;
    engine::Connection _left;
};

}  // namespace zavik
