// The join sheet of the free-rooms tab: the rooms waiting and playing, the filter (bet bounds,
// room sizes, throw-in modes, the transfer variant) and the room list. The rooms channel's lists
// are filtered as they arrive; the list shows the user's own free games first, then the filtered
// rooms, locked while the user already plays two free games. The filter is remembered through
// SaveState; the transfer switch is remembered but does not filter.
#pragma once

#include <optional>
#include <vector>

#include "backend/records/GameData.h"
#include "backend/records/LobbyState.h"
#include "backend/records/RoomsListDTO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "menu/CreateRoomAnimation.h"

namespace engine {
class Toggle;
}  // namespace engine

namespace zavik {

class EnumPickerData;
class LocalizedFormatLabel;
class LoopRoomPanel;
class SimpleIOSToggle;

class JoinRoomController : public engine::Behaviour, public ISheetOpenReceiver {
public:
    engine::Ref<zavik::CreateRoomAnimation> CreateRoomAnimation;
    engine::Ref<LocalizedFormatLabel> RoomsInSearchCount;
    engine::Ref<LocalizedFormatLabel> RoomsTotalCount;
    engine::Ref<zavik::LoopRoomPanel> LoopRoomPanel;
    engine::Ref<EnumPickerData> FromBet;
    engine::Ref<EnumPickerData> ToBet;
    // Toggle i means i + 2 seats.
    std::vector<engine::Ref<engine::Toggle>> RoomSizeToggles;
    engine::Ref<SimpleIOSToggle> PerevodnoyToggle;
    // Toggle i is throw-in mode i.
    std::vector<engine::Ref<engine::Toggle>> PodkidnoyToggles;

    // The chip bet of a bound picker's value: 100, 10^3 ... 10^7 for 0 ... 5, else 100.
    static int BetBound(int value);

    void OnOpen() override;
    void SaveState();
    void OnRoomList(const SearchRoomsListDTO& list);
    void OnLobbyState(const LobbyState& state);
    void Rebuild();

    // None until a room list arrived.
    const std::optional<std::vector<GameData>>& FilteredGames() const { return _filteredGames; }

protected:
    void Start() override;

private:
    void ShowCounts(int openRooms, int rooms);

    std::optional<std::vector<GameData>> _filteredGames;
    engine::Connection _roomList;
    engine::Connection _lobbyState;
    engine::Connection _statsState;
};

}  // namespace zavik
