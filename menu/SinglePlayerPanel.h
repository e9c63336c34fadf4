// Play tab 3: an offline game against bots. The player picks the seats, the bots' level, the
// throw-in mode and the transfer variant; the play button hands the table a fixed local game id
// with those rules and starts the way to the table. Nothing goes to the backend, so it plays with
// the server out of reach. The choices are stored when a game starts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "rules/BotLevel.h"

namespace engine {
class Text;
}

namespace zavik {

class EnumPickerData;

class SinglePlayerPanel : public engine::Behaviour {
public:
    static constexpr const char* kGameId = "game_id";
    static constexpr int kDeckSize = 36;
    static constexpr int kLastSeatValue = 4;

    // Seat picker, values 0 to 4 for 2 to 6 seats.
    engine::Ref<EnumPickerData> RoomSizeDropdown;
    // Bot picker, its value a BotLevel.
    engine::Ref<EnumPickerData> BotLevelDropdown;
    engine::Ref<engine::Text> PodkidnoyText;
    engine::Ref<engine::Text> PerevodnoyText;

    bool _perevodnoy = true;
    int _podkidnoy = 1;

    void StartGame();
    void OnClickPodkidnoy();
    void OnClickPerevodnoy();

    // The seat count of a seat-picker value: 1 -> 3, 2 -> 4, 3 -> 5, 4 -> 6, anything else 2.
    static std::vector<int> DropDownToRoomSize(int value);
    // The bots' level of a bot-picker value; a value that names no level reads as Random.
    static BotLevel ToBotLevel(int value);
    static const char* PodkidnoyTerm(int podkidnoy);
    static const char* PerevodnoyTerm(bool perevodnoy);

protected:
    void Start() override;

private:
    void UpdateLabels();

    engine::Connection _languageChanged;
};

}  // namespace zavik
