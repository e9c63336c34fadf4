// Builds the menu side of the scene "main": the cloth background, the main buttons, the top bar
// with its slots, the three stacked play tabs with the single-player tab, the room sheets, the
// blackouts, the shared option popup and the transitions; and GameRect, into which it has the
// table side built. The sign-in screen is built next to it by its own builder.
#pragma once

#include <array>

namespace engine {
class CanvasGroup;
class HorizontalLayoutGroup;
class LoopListView;
class Slider;
class Scene;
class GameObject;
class RectTransform;
}  // namespace engine

namespace zavik {

class CreareRoomController;
class CreateRoomAnimation;
class EnumPicker;
class FreeCurrentState;
class GeoWorldMap;
class JoinRoomController;
class LoopRoomPanel;
class RoomFilterAnimation;
class WarningPopupAnim;
class EnumPickerData;
class MainMenuButtons;
class MenuAnimations;
class PasscodeController;
class SinglePlayerPanel;
class RatingGamePanel;
class RatingCurrentState;
class LobbyUsersCounter;
class StartGameAnim;

struct MainSceneParts {
    MenuAnimations* Menu = nullptr;
    StartGameAnim* Transitions = nullptr;
    MainMenuButtons* Buttons = nullptr;
    SinglePlayerPanel* SinglePlayer = nullptr;
    EnumPicker* Picker = nullptr;
    EnumPickerData* SeatsField = nullptr;
    EnumPickerData* BotsField = nullptr;
    engine::GameObject* PodkidnoyButton = nullptr;
    engine::GameObject* PerevodnoyButton = nullptr;
    engine::GameObject* PlayButton = nullptr;
    engine::GameObject* PickerOkButton = nullptr;
    engine::GameObject* Tab1Header = nullptr;
    engine::GameObject* Tab2Header = nullptr;
    engine::GameObject* Tab3Header = nullptr;
    // The main buttons: the row of menu buttons (the hall and the settings; the economy puts the
    // advert bonus between them) and the top bar's store button with its canvas group.
    engine::RectTransform* MainButtons = nullptr;
    engine::HorizontalLayoutGroup* MenuButtons = nullptr;
    engine::GameObject* HallButton = nullptr;
    engine::GameObject* SettingsButton = nullptr;
    engine::CanvasGroup* StoreButtonGroup = nullptr;
    engine::GameObject* StoreButton = nullptr;
    // The rect the table side is built into; GamePlay is the table screen, GamePlay2 its controls.
    engine::RectTransform* GameRect = nullptr;
    engine::GameObject* GamePlay = nullptr;
    engine::GameObject* GamePlay2 = nullptr;
    // Empty rects the currency bar and the log-out button are placed into.
    engine::RectTransform* CurrencyBarSlot = nullptr;
    engine::RectTransform* LogOutSlot = nullptr;
    engine::RectTransform* CreateRoomRect = nullptr;
    engine::RectTransform* JoinRoomRect = nullptr;
    // Tab 1.
    RatingGamePanel* Rating = nullptr;
    RatingCurrentState* RatingLook = nullptr;
    LobbyUsersCounter* UsersCounter = nullptr;
    EnumPickerData* BetField = nullptr;
    EnumPickerData* RatingSizeField = nullptr;
    engine::GameObject* RatingPlayButton = nullptr;
    engine::GameObject* RatingPodkidnoyButton = nullptr;
    engine::GameObject* RatingPerevodnoyButton = nullptr;
    engine::RectTransform* MapContainer = nullptr;
    GeoWorldMap* WorldMap = nullptr;
    // The create sheet and the passcode pad.
    CreareRoomController* CreateRoom = nullptr;
    CreateRoomAnimation* CreateRoomAnim = nullptr;
    engine::GameObject* CreateButton = nullptr;
    engine::Slider* BetSlider = nullptr;
    PasscodeController* Pad = nullptr;
    std::array<engine::GameObject*, 10> PadDigits{};
    engine::GameObject* PadCancel = nullptr;
    engine::GameObject* PadAccept = nullptr;
    // Tab 2 and the join sheet.
    FreeCurrentState* FreeState = nullptr;
    engine::GameObject* CreateRoomButton = nullptr;
    engine::GameObject* JoinRoomButton = nullptr;
    WarningPopupAnim* AlreadyInGame = nullptr;
    JoinRoomController* JoinRoom = nullptr;
    CreateRoomAnimation* JoinRoomAnim = nullptr;
    LoopRoomPanel* RoomPanel = nullptr;
    engine::LoopListView* RoomList = nullptr;
    RoomFilterAnimation* RoomFilter = nullptr;
};

MainSceneParts BuildMainScene(engine::Scene& scene);

}  // namespace zavik
