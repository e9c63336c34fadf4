// The lobby's world map: each location the "lobby_state" channel reports lights the next point
// of a fixed ring, so the newest activity always flashes and older points keep their place until
// the ring comes round. A map without points has nothing to light and ignores the reports.
#pragma once

#include <vector>

#include "backend/records/LobbyState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class GeoPoint;

class GeoWorldMap : public engine::Behaviour {
public:
    // Locations this close to (0, 0) on both axes are taken for "no location".
    static constexpr float kNearZero = 0.1f;

    std::vector<engine::Ref<GeoPoint>> Points;
    int index = 0;

    void OnLobbyState(const LobbyState& state);

protected:
    void Start() override;

private:
    engine::Connection _lobbyState;
};

}  // namespace zavik
