/*
 * Turns two picker values and two rule switches into the settings of a local game. Start restores
 * the stored choices, and the click handlers change only the fields and their labels. StartGame
 * passes the rules to the table, stores them and then starts the menu transition, in that order.
 * Without a table it stops before anything is stored or shown.
 */
#include "menu/SinglePlayerPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "menu/EnumPickerData.h"
#include "menu/MenuAnimations.h"
#include "table/TableRoads.h"

namespace zavik {

namespace {

// Reads the direction on each call, so after a language switch the text, its direction and its
// alignment change together.
void SetRuleLabel(engine::Text* label, const std::string& term) {
    const bool rightToLeft = engine::Localization::Instance().IsRight2Left();
    label->SetText(StringExtended::FixRTLFormat(engine::Localization::Instance().GetTranslation(term)));
    label->SetRightToLeft(rightToLeft);
    label->SetHorizontalAlignment(rightToLeft ? engine::HorizontalAlignment::Right : engine::HorizontalAlignment::Left);
}

}  // namespace

// The list is never empty, which StartGame relies on when it draws an index from it. Value 0
// reaches the default and gives two seats.
std::vector<int> SinglePlayerPanel::DropDownToRoomSize(int value) {
    switch (value) {
        case 1: return {3};
        case 2: return {4};
        case 3: return {5};
        case 4: return {6};
        default: return {2};
    }
}

// The range test assumes that the levels from Random to Hard have consecutive values; a level
// added outside that range would read as Random.
BotLevel SinglePlayerPanel::ToBotLevel(int value) {
    if (value >= static_cast<int>(BotLevel::Random) && value <= static_cast<int>(BotLevel::Hard))
        return static_cast<BotLevel>(value);
    engine::Log::Warning("SinglePlayerPanel: bot level " + std::to_string(value) +
                         " is none of the levels, Random used");
    return BotLevel::Random;
}

// Returns null for an unknown mode, which UpdateLabels takes as a sign to leave the text alone.
const char* SinglePlayerPanel::PodkidnoyTerm(int podkidnoy) {
    switch (podkidnoy) {
        case 0: return "MainMenu/Game/PodkidnoyNo";
        case 1: return "MainMenu/Game/PodkidnoyKraynie";
        case 2: return "MainMenu/Game/PodkidnoyAll";
        default: return nullptr;
    }
}

const char* SinglePlayerPanel::PerevodnoyTerm(bool perevodnoy) {
    return perevodnoy ? "MainMenu/Game/PerevodnoyYes" : "MainMenu/Game/PerevodnoyNo";
}

// Without preferences the pickers keep their present values and the rule fields their defaults.
void SinglePlayerPanel::Start() {
    if (GamePreferences* preferences = Managers::Preferences()) {
        const SinglePlayerPanelState state = preferences->SinglePlayerPanelState();
        // A stored value that names no option would leave its field blank while the game played
        // two seats or random bots: the fields show those instead.
        int seatValue = state.RoomSizeValue;
        // A stored 7, for example, is logged and becomes 0, the option for two seats.
        if (seatValue < 0 || seatValue > kLastSeatValue) {
            engine::Log::Warning("SinglePlayerPanel: stored seat value " + std::to_string(seatValue) +
                                 " names no option, two seats used");
            seatValue = 0;
        }
        if (EnumPickerData* seats = RoomSizeDropdown.Get()) seats->SetValue(seatValue);
        if (EnumPickerData* bots = BotLevelDropdown.Get())
            bots->SetValue(static_cast<int>(ToBotLevel(state.BotsLevelValue)));
        _perevodnoy = state.Perevodnoy;
        _podkidnoy = state.Podkidnoy;
    }
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([this] { UpdateLabels(); });
    // The subscription only reports later language changes, so the first texts are set here.
    UpdateLabels();
}

void SinglePlayerPanel::UpdateLabels() {
    if (engine::Text* label = PodkidnoyText.Get()) {
        // A throw-in mode outside the three leaves the label as it was.
        if (const char* term = PodkidnoyTerm(_podkidnoy)) SetRuleLabel(label, term);
    }
    if (engine::Text* label = PerevodnoyText.Get()) SetRuleLabel(label, PerevodnoyTerm(_perevodnoy));
}

void SinglePlayerPanel::OnClickPodkidnoy() {
    // Steps through 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
    _podkidnoy = (_podkidnoy + 1) % 3;
    UpdateLabels();
}

void SinglePlayerPanel::OnClickPerevodnoy() {
    _perevodnoy = !_perevodnoy;
    UpdateLabels();
}

void SinglePlayerPanel::StartGame() {
    // A missing picker counts as value 0.
    const int seatValue = RoomSizeDropdown ? RoomSizeDropdown->Value() : 0;
    const int botValue = BotLevelDropdown ? BotLevelDropdown->Value() : 0;
    const std::vector<int> sizes = DropDownToRoomSize(seatValue);
    // Each list holds one size at present, so the draw lands on index 0; a list with more sizes
    // would make it a random pick.
    const int seats =
        sizes[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(sizes.size())))];

    ITableEntry* table = ITableEntry::Current();
    if (table == nullptr) {
        engine::Log::Error("SinglePlayerPanel: no table in the scene, the game is not started");
        return;
    }
    table->SetGameId(true, kGameId, "", false, 0, 0);
    table->SetSinglePlayerParams(_perevodnoy, _podkidnoy, true, seats, kDeckSize, ToBotLevel(botValue));

    // Missing preferences do not stop the game; the choices are just not remembered.
    if (GamePreferences* preferences = Managers::Preferences()) {
        SinglePlayerPanelState state;
        state.RoomSizeValue = seatValue;
        state.Perevodnoy = _perevodnoy;
        state.Podkidnoy = _podkidnoy;
        state.BotsLevelValue = botValue;
        preferences->SetSinglePlayerPanelState(state);
    }
    // Comes last so that the table already holds its id and rules when the way to it starts.
    if (MenuAnimations* menu = MenuAnimations::Instance())
        menu->StartSingleGame();
    else
        engine::Log::Error("SinglePlayerPanel: no menu transitions in the scene");
}

}  // namespace zavik
