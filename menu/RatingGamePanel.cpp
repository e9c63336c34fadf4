/*
 * Runs the rating tab: it keeps the bet and room-size pickers filled, remembers the player's
 * choices and joins or resumes a rating game. Two repeating refreshes rebuild the picker rows from
 * the preferences while the panel is enabled. A picker's value is an index into the city or size
 * list, and the DropDownTo methods turn it back into a price or seat counts. RatingGameJoin checks
 * the coins, saves the choices, locks the play button and sends the filter; OnJoinAnswer unlocks
 * it and opens the table.
 */
#include "menu/RatingGamePanel.h"

#include <string>

#include "backend/HttpController.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "menu/CurrentGamesList.h"
#include "menu/EnumPickerData.h"
#include "menu/LobbyUsersCounter.h"
#include "menu/MenuAnimations.h"
#include "menu/SinglePlayerPanel.h"
#include "social/ProfileController.h"
#include "table/TableRoads.h"

namespace zavik {

namespace {

using Type = EnumPickerData::PickerContentType;

// The text, its direction and its alignment have to change together, because a language switch can
// turn a left-to-right label into a right-to-left one.
void SetRuleLabel(engine::Text* label, const std::string& term) {
    const bool rightToLeft = engine::Localization::Instance().IsRight2Left();
    label->SetText(StringExtended::FixRTLFormat(engine::Localization::Instance().GetTranslation(term)));
    label->SetRightToLeft(rightToLeft);
    label->SetHorizontalAlignment(rightToLeft ? engine::HorizontalAlignment::Right : engine::HorizontalAlignment::Left);
}

void SetFieldInteractable(EnumPickerData* field, bool on) {
    if (field == nullptr) return;
    if (auto* button = field->gameObject()->GetComponent<engine::Button>()) button->SetInteractable(on);
}

// Missing settings count as developer mode off, so the normal limits on sizes and bets apply.
bool DevMode() {
    const GameSettings* settings = Managers::Settings();
    return settings != nullptr && settings->DevMode;
}

// The first row that passes `usable`, or -1.
template <class Usable>
int FirstUsable(const std::vector<EnumPickerData::EnumPickerDataItem>& items, Usable usable) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (usable(items[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

int RatingGamePanel::DropDownToBet(int index) {
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<Cities> cities = preferences ? preferences->Cities() : std::nullopt;
    // Without a city list the index means nothing yet, so the default bet is used without a
    // warning; an index outside a loaded list is logged.
    if (!cities || cities->List.empty()) return kDefaultBet;
    if (index < 0 || index >= static_cast<int>(cities->List.size())) {
        engine::Log::Warning("RatingGamePanel: bet " + std::to_string(index) + " is none of the cities, " +
                             std::to_string(kDefaultBet) + " used");
        return kDefaultBet;
    }
    return cities->List[static_cast<std::size_t>(index)].CoinsBet;
}

std::vector<int> RatingGamePanel::DropDownToRoomSize(int index) {
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<RoomSizes> sizes = preferences ? preferences->RoomSizes() : std::nullopt;
    if (!sizes || sizes->List.empty()) return {kDefaultRoomSize};
    if (index < 0 || index >= static_cast<int>(sizes->List.size())) {
        engine::Log::Warning("RatingGamePanel: room size " + std::to_string(index) +
                             " is none of the entries, 4 seats used");
        return {kDefaultRoomSize};
    }
    const RoomSize& entry = sizes->List[static_cast<std::size_t>(index)];
    // A maximum of 0 marks a fixed size, so the entry stands for its minimum alone. Otherwise the
    // range is spelled out: 2 to 4 gives 2, 3, 4.
    if (entry.SizeMax == 0) return {entry.SizeMin};
    std::vector<int> counts;
    for (int count = entry.SizeMin; count <= entry.SizeMax; ++count) counts.push_back(count);
    // A maximum below the minimum, such as 5 to 3, yields no counts; the minimum is used so that
    // the filter does not get an empty list.
    if (counts.empty()) return {entry.SizeMin};
    return counts;
}

void RatingGamePanel::Awake() {
    // OnEnable starts the timers by these method names as strings, so renaming a method means
    // changing the strings in OnEnable and OnDisable too.
    ENGINE_REGISTER_INVOKE(UpdateRoomSizes);
    ENGINE_REGISTER_INVOKE(UpdateBets);
}

void RatingGamePanel::Start() {
    if (GamePreferences* preferences = Managers::Preferences()) {
        const RatingGamePanelState state = preferences->RatingGamePanelState();
        // The saved indexes are set before the refreshes have filled any rows; the refreshes later
        // replace an index that no longer fits a usable row.
        if (EnumPickerData* bet = BetDropdown.Get()) bet->SetValue(state.BetValue);
        if (EnumPickerData* size = RoomSizeDropdown.Get()) size->SetValue(state.RoomSizeValue);
        _perevodnoy = state.Perevodnoy;
        _podkidnoy = state.Podkidnoy;
    }
    // The periodic bet refresh enables the bet field once it knows the cities.
    SetFieldInteractable(BetDropdown.Get(), false);
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([this] { UpdateLabels(); });
    _profileUpdated =
        ProfileController::OnUserRatingUpdated.Subscribe([this](const UserRating& p) { OnProfileUpdated(p); });
    UpdateLabels();
}

void RatingGamePanel::OnEnable() {
    InvokeRepeating("UpdateRoomSizes", 1, 1);
    InvokeRepeating("UpdateBets", 2, 3);
}

void RatingGamePanel::OnDisable() {
    CancelInvoke("UpdateRoomSizes");
    CancelInvoke("UpdateBets");
}

void RatingGamePanel::UpdateLabels() {
    if (engine::Text* label = PodkidnoyText.Get()) {
        // A null term has to be caught here, because SetRuleLabel takes a std::string and building
        // one from null is undefined. The label then keeps its text.
        if (const char* term = SinglePlayerPanel::PodkidnoyTerm(_podkidnoy)) SetRuleLabel(label, term);
    }
    if (engine::Text* label = PerevodnoyText.Get()) SetRuleLabel(label, SinglePlayerPanel::PerevodnoyTerm(_perevodnoy));
}

void RatingGamePanel::OnClickPodkidnoy() {
    // Steps through 0, 1, 2 and back to 0. The new value lives in the panel until the next
    // SaveState writes it to the preferences.
    _podkidnoy = (_podkidnoy + 1) % 3;
    UpdateLabels();
}

void RatingGamePanel::OnClickPerevodnoy() {
    _perevodnoy = !_perevodnoy;
    UpdateLabels();
}

void RatingGamePanel::PickRoomSize() {
    // Refreshing first lets the picker open with rows that match the present online count instead
    // of those of the last timer tick.
    UpdateRoomSizes();
    if (EnumPickerData* size = RoomSizeDropdown.Get()) size->Pick();
}

void RatingGamePanel::SaveState() {
    GamePreferences* preferences = Managers::Preferences();
    if (preferences == nullptr) return;
    // The whole state is written at once, so the rule choices are stored even when a refresh calls
    // this for a picker's sake. A missing picker is stored as index 0.
    RatingGamePanelState state;
    state.BetValue = BetDropdown ? BetDropdown->Value() : 0;
    state.RoomSizeValue = RoomSizeDropdown ? RoomSizeDropdown->Value() : 0;
    state.Perevodnoy = _perevodnoy;
    state.Podkidnoy = _podkidnoy;
    preferences->SetRatingGamePanelState(state);
}

void RatingGamePanel::UpdateRoomSizes() {
    EnumPickerData* field = RoomSizeDropdown.Get();
    if (field == nullptr) return;
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<RoomSizes> sizes = preferences ? preferences->RoomSizes() : std::nullopt;
    if (!sizes || sizes->List.empty()) {
        SetFieldInteractable(field, false);
        field->SetValue(2);
        SaveState();
        return;
    }
    SetFieldInteractable(field, true);
    const bool devMode = DevMode();
    // Without a counter the lobby counts as empty, which closes the entries that need players
    // online unless they are marked Default.
    const int online = LobbyUsersCounter ? LobbyUsersCounter->UsersCount() : 0;
    field->Items.clear();
    for (const RoomSize& entry : sizes->List) {
        EnumPickerData::EnumPickerDataItem item;
        item.ContentType = Type::Players;
        item.IntValue = entry.SizeMin;
        item.IntValue2 = entry.SizeMax;
        item.IntValue3 = entry.OnlineMin;
        item.Text = entry.Text;
        item.Localize = entry.Localize;
        item.Unavailable = entry.Unavailable;
        // Outside developer mode a size is closed when it is unavailable, hidden or short of
        // players. With 30 online, an entry with an OnlineMin of 50 is closed, but stays open if
        // it is the Default one.
        item.Disabled = !devMode && (entry.Unavailable || entry.Hidden || (online < entry.OnlineMin && !entry.Default));
        // Closed sizes are added too: the row number must equal the index in the size list, as
        // DropDownToRoomSize reads it from there.
        field->Items.push_back(item);
    }
    const int value = field->Value();
    // The choice moves to the first open row when its index is out of range or its row has closed,
    // for instance because players left the lobby. If no row is open, the value stays as it is.
    if (value < 0 || value >= static_cast<int>(field->Items.size()) ||
        field->Items[static_cast<std::size_t>(value)].Disabled) {
        const int first = FirstUsable(field->Items, [](const auto& item) { return !item.Disabled; });
        if (first >= 0) field->SetValue(first);
    }
    field->UpdateCurrentValue();
}

void RatingGamePanel::UpdateBets() {
    EnumPickerData* field = BetDropdown.Get();
    if (field == nullptr) return;
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<Cities> cities = preferences ? preferences->Cities() : std::nullopt;
    const std::optional<UserRating> profile = preferences ? preferences->UserRating() : std::nullopt;
    // With no cities, no profile or bet selection switched off, the picker is hidden and its index
    // set to 0. If cities are loaded, DropDownToBet then charges the first city's bet.
    if (!cities || !profile || profile->IsBetSelectionDisabledV2 == 1 || cities->List.empty()) {
        SetFieldInteractable(field, false);
        field->SetValue(0);
        SaveState();
        SetBetPickerShown(false);
        ApplyBetLayout(false);
        return;
    }
    SetFieldInteractable(field, true);
    SetBetPickerShown(true);
    ApplyBetLayout(true);
    const bool devMode = DevMode();
    const int league = static_cast<int>(profile->League);
    field->Items.clear();
    for (const City& city : cities->List) {
        EnumPickerData::EnumPickerDataItem item;
        item.ContentType = Type::CoinsBet;
        item.IntValue = city.CoinsBet;
        item.IntValue2 = city.Scale;
        item.IntValue3 = city.MinLeague;
        // The name is translated here already, hence Localize is false on the row.
        item.Text = engine::Localization::Instance().GetTranslation(city.GetLocName());
        item.Localize = false;
        // A player in league 2 finds a city with a MinLeague of 3 closed. Developer mode lifts
        // this, and the row of a city that is not enabled as well.
        item.Disabled = !devMode && (league < city.MinLeague || !city.Enabled);
        item.Unavailable = !city.Enabled;
        // One row per city in list order, closed ones included, since DropDownToBet uses the row
        // number as an index into the same list.
        field->Items.push_back(item);
    }
    const int value = field->Value();
    // Unavailable is tested as well because developer mode clears Disabled for all rows; a city
    // that is not enabled still cannot stay selected.
    const auto usable = [](const EnumPickerData::EnumPickerDataItem& item) {
        return !item.Disabled && !item.Unavailable;
    };
    if (value < 0 || value >= static_cast<int>(field->Items.size()) ||
        !usable(field->Items[static_cast<std::size_t>(value)])) {
        const int first = FirstUsable(field->Items, usable);
        if (first >= 0) field->SetValue(first);
    }
    field->UpdateCurrentValue();
}

void RatingGamePanel::SetBetPickerShown(bool shown) {
    if (EnumPickerData* field = BetDropdown.Get()) field->gameObject()->SetActive(shown);
}

// Sets the positions for a tab with or without the bet picker. Without it the play button's y goes
// from -104 to -88, and the map shifts to -58 and is stretched to 1.13 of its height. The values
// are absolute, not added to the present ones, so the repeated calls from UpdateBets do not make
// anything drift.
void RatingGamePanel::ApplyBetLayout(bool withBet) {
    if (engine::RectTransform* play = ButtonPlay.Get())
        play->SetAnchoredPosition(withBet ? engine::Vec2(0, -104) : engine::Vec2(0, -88));
    if (engine::RectTransform* map = MapContainer.Get()) {
        map->SetAnchoredPosition(withBet ? engine::Vec2(0, 0) : engine::Vec2(0, -58));
        map->SetLocalScale(withBet ? engine::Vec3(1, 1, 1) : engine::Vec3(1, 1.13f, 1));
    }
    if (engine::RectTransform* online = OnlineContainer.Get())
        online->SetAnchoredPosition(withBet ? engine::Vec2(0, 0) : engine::Vec2(0, -66));
}

// Applies a changed profile at once instead of at the next timer tick. Rows and the button state
// are left to UpdateBets.
void RatingGamePanel::OnProfileUpdated(const UserRating& profile) {
    if (profile.IsBetSelectionDisabledV2 <= 0) {
        SetBetPickerShown(true);
        ApplyBetLayout(true);
        return;
    }
    if (EnumPickerData* field = BetDropdown.Get()) field->SetValue(0);
    SaveState();
    SetBetPickerShown(false);
    ApplyBetLayout(false);
}

void RatingGamePanel::SetPlayReady(bool ready) {
    // The flag and the button change together: the flag also stops calls to RatingGameJoin that do
    // not come through the button.
    _joining = !ready;
    if (engine::RectTransform* play = ButtonPlay.Get())
        if (auto* button = play->gameObject()->GetComponent<engine::Button>()) button->SetInteractable(ready);
}

void RatingGamePanel::RatingGameJoin(bool skipCheckCoins) {
    if (_joining) return;
    // The same price serves the coin check and the filter, so the player is asked for exactly the
    // bet that was checked.
    const int price = DropDownToBet(BetDropdown ? BetDropdown->Value() : 0);
    if (!skipCheckCoins) {
        GamePreferences* preferences = Managers::Preferences();
        const std::optional<UserRating> profile = preferences ? preferences->UserRating() : std::nullopt;
        // Without a profile the balance is unknown, so the join ends here; skipCheckCoins passes
        // over this test as well as the comparison.
        if (!profile) return;
        // A balance equal to the price is enough: at a price of 100, 99 coins bring the popup and
        // 100 go on.
        if (profile->Coins() < price) {
            if (PopupController* popups = PopupController::Instance())
                popups->ShowPopup(PopupType::NotEnoughCurrencySimple,
                                  std::any(NotEnoughCurrencyArgs{VirtualCurrency::coins, price, 0}));
            return;
        }
    }
    HttpController* http = Managers::Http();
    if (http == nullptr) {
        engine::Log::Error("RatingGamePanel: no backend client, no game joined");
        return;
    }
    // Saved before the request, so the choices are remembered whatever the answer is.
    SaveState();
    GameFilterParams filter;
    filter.Podkidnoy = {_podkidnoy};
    filter.Perevodnoy = {_perevodnoy ? 1 : 0};
    filter.StepByStep = {1};
    filter.DeckSize = {kDeckSize};
    // A size range puts several counts in this list, so the search accepts any of them; the rule
    // lists above hold one value.
    filter.RoomSize = DropDownToRoomSize(RoomSizeDropdown ? RoomSizeDropdown->Value() : 0);
    filter.CoinsBet = price;
    filter.Private = {0};
    // Locked before the request goes out; done afterwards, an answer delivered within the call
    // would unlock the button first and leave it locked.
    SetPlayReady(false);
    // The answer may come after the panel is destroyed, so the callback holds a Ref and does
    // nothing once it is empty.
    engine::Ref<RatingGamePanel> self(this);
    http->RatingGameJoin(filter, [self](const HttpResponseResult& result, const GameData& game) {
        if (RatingGamePanel* panel = self.Get()) panel->OnJoinAnswer(result, game);
    });
}

bool RatingGamePanel::ContinueRatingGame() {
    CurrentGamesList* list = CurrentGamesList::Instance();
    if (list == nullptr) return false;
    for (const GameData& game : list->Games) {
        // The first rating game with an id is resumed. The method returns false if there is none,
        // which tells the caller that nothing was opened.
        if (game.GameMode != GameMode::Rating || !game.GameId) continue;
        engine::Log::Info("RatingGamePanel: back to the rating game " + *game.GameId);
        // The table gets the game's id and bets before the transition to it starts.
        if (ITableEntry* table = ITableEntry::Current())
            table->SetGameId(false, *game.GameId, "", true, game.CoinsBet, game.ChipsBet);
        if (MenuAnimations* menu = MenuAnimations::Instance()) menu->StartRatingGame();
        return true;
    }
    return false;
}

void RatingGamePanel::OnJoinAnswer(const HttpResponseResult& result, const GameData& game) {
    // Unlocked before the result is looked at, so a refused or failed join can be tried again.
    SetPlayReady(true);
    if (result.Success && game.GameId) {
        if (ITableEntry* table = ITableEntry::Current())
            table->SetGameId(false, *game.GameId, "", true, game.CoinsBet, game.ChipsBet);
        if (MenuAnimations* menu = MenuAnimations::Instance()) menu->StartRatingGame();
        return;
    }
    if (!result.Success && result.Error.Code == kMaintenanceCode) {
        if (PopupController* popups = PopupController::Instance()) popups->ShowPopup(PopupType::ServerMaintenance);
        return;
    }
    // Also reached when the request succeeded but the answer carries no game id, as there is no
    // table to open then.
    engine::Log::Warning("RatingGamePanel: the rating game was not joined (" + std::to_string(result.StatusCode) + ")");
}

}  // namespace zavik
