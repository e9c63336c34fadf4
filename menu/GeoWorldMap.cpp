/*
 * Passes lobby reports on to the points: the subscription made in Start feeds OnLobbyState, which
 * drops unusable reports and hands the coordinates to one GeoPoint.
 */
#include "menu/GeoWorldMap.h"

#include <cmath>

#include "backend/LobbyStateChannel.h"
#include "engine/core/GameObject.h"
#include "menu/GeoPoint.h"

namespace zavik {

void GeoWorldMap::Start() {
    _lobbyState = LobbyStateChannel::LobbyStateReceived.Subscribe([this](const LobbyState& s) { OnLobbyState(s); });
}

void GeoWorldMap::OnLobbyState(const LobbyState& state) {
    if (!gameObject()->activeInHierarchy() || !state.GeoData) return;
    const float lat = state.GeoData->Latitude;
    const float lon = state.GeoData->Longitude;
    if (std::abs(lat) < kNearZero && std::abs(lon) < kNearZero) return;
    if (Points.empty()) return;
    // The index steps before it is used, so three points light in the order 1, 2, 0. An empty slot
    // still uses up its turn.
    index = (index + 1) % static_cast<int>(Points.size());
    GeoPoint* point = Points[static_cast<std::size_t>(index)].Get();
    if (point == nullptr) return;
    point->_lat = lat;
    point->_lon = lon;
    point->UpdateGeo();
}

}  // namespace zavik
