// Play tab 1: an online rating game for coins. The player picks a bet (a city of the catalogue),
// a room size (an entry of the catalogue's room sizes, perhaps a range of seat counts), the
// throw-in mode and the transfer variant; play checks the coins, asks the backend for a game over
// "rating/join", hands it to the table and starts the way to the table. Both pickers follow the
// catalogue, the league and the users online on timers while the tab is shown.
//
// The play button takes one press at a time: until the backend answers, further presses are
// ignored, so a double tap never reserves seats in two games. While the user has a rating game
// running (the tab's continue look) the button takes the player back to that game instead: the
// backend would seat them in a second one.
#pragma once

#include <vector>

#include "backend/records/HttpResponseResult.h"
#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class EnumPickerData;
class GameData;
class LobbyUsersCounter;

class RatingGamePanel : public engine::Behaviour {
public:
    static constexpr int kDefaultBet = 100;
    static constexpr int kDefaultRoomSize = 4;
    static constexpr int kDeckSize = 36;
    static constexpr int kMaintenanceCode = 10;

    engine::Ref<EnumPickerData> BetDropdown;
    engine::Ref<EnumPickerData> RoomSizeDropdown;
    engine::Ref<engine::Text> PodkidnoyText;
    engine::Ref<engine::Text> PerevodnoyText;
    engine::Ref<zavik::LobbyUsersCounter> LobbyUsersCounter;
    engine::Ref<engine::RectTransform> ButtonPlay;
    engine::Ref<engine::RectTransform> MapContainer;
    engine::Ref<engine::RectTransform> OnlineContainer;

    bool _perevodnoy = true;
    int _podkidnoy = 1;

    void RatingGameJoin(bool skipCheckCoins);
    // Back to the user's running rating game, as the current games list holds it; false when it
    // holds none.
    bool ContinueRatingGame();
    void PickRoomSize();
    void OnClickPodkidnoy();
    void OnClickPerevodnoy();
    void UpdateRoomSizes();
    void UpdateBets();

    // The coin bet of city `index`; 100 without cities.
    static int DropDownToBet(int index);
    // The seat counts of room-size entry `index`; [4] without room sizes.
    static std::vector<int> DropDownToRoomSize(int index);

    // True from a press of play until the backend's answer.
    bool IsJoining() const { return _joining; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateLabels();
    void SaveState();
    void ApplyBetLayout(bool withBet);
    void SetBetPickerShown(bool shown);
    void OnProfileUpdated(const UserRating& profile);
    void OnJoinAnswer(const HttpResponseResult& result, const GameData& game);
    void SetPlayReady(bool ready);

    bool _joining = false;
    engine::Connection _languageChanged;
    engine::Connection _profileUpdated;
};

}  // namespace zavik
