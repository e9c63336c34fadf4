/*
 * Filters each arriving room list by the sheet's controls and feeds the result, with the user's
 * own games, to the LoopRoomPanel. Start restores the saved controls before it subscribes, so the
 * first list is already filtered by them. OnRoomList filters and stores, while Rebuild draws from
 * what is stored, so opening the sheet can redraw without waiting for a new list.
 */
#include "menu/JoinRoomController.h"

#include <algorithm>

#include "backend/LobbyChannel.h"
#include "backend/LobbyStateChannel.h"
#include "backend/RoomsChannel.h"
#include "backend/records/UserRating.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "menu/CurrentGamesList.h"
#include "menu/EnumPickerData.h"
#include "menu/FreeCurrentState.h"
#include "menu/LoopRoomPanel.h"

namespace zavik {

namespace {

// A toggle missing from the scene counts as off.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    return toggle && toggle->isOn();
}

}  // namespace

int JoinRoomController::BetBound(int value) {
    static constexpr int kBounds[] = {100, 1000, 10000, 100000, 1000000, 10000000};
    if (value < 0 || value > 5) return kBounds[0];
    return kBounds[value];
}

void JoinRoomController::Start() {
    if (GamePreferences* preferences = Managers::Preferences()) {
        // The size and mode toggles are set without notifying, so that restoring them is not taken
        // for a change by the user.
        const JoinRoomControllerState state = preferences->JoinRoomControllerState();
        if (EnumPickerData* from = FromBet.Get()) from->SetValue(state.BetMinValue);
        if (EnumPickerData* to = ToBet.Get()) to->SetValue(state.BetMaxValue);
        // Only the indices that both the scene and the record know.
        for (std::size_t i = 0; i < std::min(RoomSizeToggles.size(), state.RoomSizeValues.size()); ++i)
            if (engine::Toggle* toggle = RoomSizeToggles[i].Get())
                toggle->SetIsOnWithoutNotify(state.RoomSizeValues[i]);
        for (std::size_t i = 0; i < std::min(PodkidnoyToggles.size(), state.Podkidnoy.size()); ++i)
            if (engine::Toggle* toggle = PodkidnoyToggles[i].Get()) toggle->SetIsOnWithoutNotify(state.Podkidnoy[i]);
        if (SimpleIOSToggle* perevodnoy = PerevodnoyToggle.Get()) perevodnoy->SetIsOn(state.Perevodnoy);
    }
    _roomList = RoomsChannel::RoomListReceived.Subscribe([this](const SearchRoomsListDTO& list) { OnRoomList(list); });
    _lobbyState = LobbyChannel::LobbyStateReceived.Subscribe([this](const LobbyState& s) { OnLobbyState(s); });
    // Both channels end in the same handler, so the counts shown are those of whichever reported
    // last.
    _statsState = LobbyStateChannel::LobbyStateReceived.Subscribe([this](const LobbyState& s) { OnLobbyState(s); });
}

void JoinRoomController::OnOpen() {
    if (LobbyChannel* lobby = LobbyChannel::Instance()) lobby->UpdateGamesList();
    // Draws with the lists held at this moment, straight after the request above.
    Rebuild();
}

void JoinRoomController::ShowCounts(int openRooms, int rooms) {
    if (LocalizedFormatLabel* waiting = RoomsInSearchCount.Get()) waiting->SetArgs({openRooms});
    // Rooms being played are the total less the open ones: 12 rooms with 5 open show 5 waiting and
    // 7 playing.
    if (LocalizedFormatLabel* playing = RoomsTotalCount.Get()) playing->SetArgs({rooms - openRooms});
}

void JoinRoomController::OnLobbyState(const LobbyState& state) {
    ShowCounts(state.OpenRoomsCount, state.RoomsCount);
}

void JoinRoomController::OnRoomList(const SearchRoomsListDTO& list) {
    ShowCounts(list.OpenRoomsCount, list.RoomsCount);
    // Toggles 0 and 2 switched on give the sizes 2 and 4.
    std::vector<int> sizes;
    for (std::size_t i = 0; i < RoomSizeToggles.size(); ++i)
        if (IsOn(RoomSizeToggles[i])) sizes.push_back(static_cast<int>(i) + 2);
    std::vector<int> modes;
    for (std::size_t i = 0; i < PodkidnoyToggles.size(); ++i)
        if (IsOn(PodkidnoyToggles[i])) modes.push_back(static_cast<int>(i));
    // Picker values 1 and 3 give the range 1000 to 100000.
    const int minBet = BetBound(FromBet ? FromBet->Value() : 0);
    const int maxBet = BetBound(ToBet ? ToBet->Value() : 0);
    std::vector<GameData> filtered;
    for (const GameData& room : list.OpenRooms)
        if (room.FilterRoomSize(sizes) && room.FilterPodkidnoy(modes) && room.FilterChipsBet(minBet, maxBet))
            filtered.push_back(room);
    // Stored even when nothing matched, which keeps an empty result apart from having had no list
    // yet.
    _filteredGames = std::move(filtered);
    const zavik::CreateRoomAnimation* sheet = CreateRoomAnimation.Get();
    // A closed or hidden sheet is not redrawn; OnOpen draws the stored rooms later.
    if (gameObject()->activeInHierarchy() && sheet != nullptr && sheet->IsOpened()) Rebuild();
}

void JoinRoomController::Rebuild() {
    const CurrentGamesList* games = CurrentGamesList::Instance();
    GamePreferences* preferences = Managers::Preferences();
    zavik::LoopRoomPanel* panel = LoopRoomPanel.Get();
    // These checks come before Clear, so when something is missing the rows already shown stay.
    if (games == nullptr || preferences == nullptr || panel == nullptr) return;
    const std::optional<UserRating> profile = preferences->UserRating();
    if (!profile) return;

    // The click handler lives on in the rows after this call, so it holds a Ref and asks it again
    // at each tap; a tap after the panel is gone does nothing.
    engine::Ref<zavik::LoopRoomPanel> panelRef(panel);
    const auto onClick = [panelRef](const GameData& game) {
        if (zavik::LoopRoomPanel* p = panelRef.Get()) p->OnClickItem(game);
    };
    const std::vector<GameData> own = games->FreeGamesList();
    panel->Clear();
    // Own games are added unlocked whatever their number, so the user can return to them even when
    // the other rooms are locked.
    for (const GameData& game : own) panel->AddElement({game, profile->Id, false, onClick});
    if (_filteredGames) {
        const bool locked = static_cast<int>(own.size()) > FreeCurrentState::kMaxFreeGames;
        for (const GameData& room : *_filteredGames) {
            // The channel's list may hold the user's own games too. They are matched by GameId and
            // skipped, so that a game gets one row.
            const bool isOwn =
                std::any_of(own.begin(), own.end(), [&](const GameData& game) { return game.GameId == room.GameId; });
            if (!isOwn) panel->AddElement({room, profile->Id, locked, onClick});
        }
    }
    panel->Rebuild();
}

// Writes one entry per scene toggle in scene order, which lets Start pair entries and toggles by
// index. Controls missing from the scene save the full bet range, 0 to 5, and the transfer variant
// on.
void JoinRoomController::SaveState() {
    GamePreferences* preferences = Managers::Preferences();
    if (preferences == nullptr) return;
    JoinRoomControllerState state;
    state.BetMinValue = FromBet ? FromBet->Value() : 0;
    state.BetMaxValue = ToBet ? ToBet->Value() : 5;
    // Drops any entries a new record starts with, as they would shift the toggles' indices.
    state.RoomSizeValues.clear();
    for (const auto& toggle : RoomSizeToggles) state.RoomSizeValues.push_back(IsOn(toggle));
    state.Perevodnoy = PerevodnoyToggle ? PerevodnoyToggle->IsOn() : true;
    state.Podkidnoy.clear();
    for (const auto& toggle : PodkidnoyToggles) state.Podkidnoy.push_back(IsOn(toggle));
    preferences->SetJoinRoomControllerState(state);
}

}  // namespace zavik
