// The users-online figure of the rating tab, kept from the lobby statistics of both lobby
// channels and the lobby's presence differences. A state that reports no users leaves the figure
// as it was; differences move it, below the last reported total too.
#pragma once

#include "backend/records/LobbyState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace zavik {

class LobbyUsersCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> PresenceCount;

    int UsersCount() const { return _usersCount; }
    void SetUsersCount(int value);

    void OnLobbyState(const LobbyState& state);
    void OnPresenceDiff(const LobbyPresenceDiff& diff);

protected:
    void Start() override;

private:
    int _usersCount = 0;
    engine::Connection _diff;
    engine::Connection _lobbyState;
    engine::Connection _statsState;
};

}  // namespace zavik
