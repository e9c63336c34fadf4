/*
 * Keeps one running count that totals replace and differences add to. Both go through
 * SetUsersCount, so the field and the label stay in step.
 */
#include "menu/LobbyUsersCounter.h"

#include <string>

#include "backend/LobbyChannel.h"
#include "backend/LobbyStateChannel.h"
#include "engine/ui/Text.h"

namespace zavik {

void LobbyUsersCounter::Start() {
    _diff = LobbyChannel::PresenceDiffReceived.Subscribe([this](const LobbyPresenceDiff& d) { OnPresenceDiff(d); });
    _lobbyState = LobbyChannel::LobbyStateReceived.Subscribe([this](const LobbyState& s) { OnLobbyState(s); });
    _statsState = LobbyStateChannel::LobbyStateReceived.Subscribe([this](const LobbyState& s) { OnLobbyState(s); });
    // Fills the label before the first report.
    SetUsersCount(_usersCount);
}

void LobbyUsersCounter::SetUsersCount(int value) {
    _usersCount = value;
    if (engine::Text* label = PresenceCount.Get()) label->SetText(std::to_string(value));
}

void LobbyUsersCounter::OnLobbyState(const LobbyState& state) {
    // At 40 users, a state with 0 keeps 40, and a difference of -3 then gives 37.
    if (state.UsersCount != 0) SetUsersCount(state.UsersCount);
}

void LobbyUsersCounter::OnPresenceDiff(const LobbyPresenceDiff& diff) {
    SetUsersCount(_usersCount + diff.UsersCountDiff);
}

}  // namespace zavik
