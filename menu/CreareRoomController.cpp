/*
 * Reads the room sheet's controls, sends them as a GameData and handles the backend's answer.
 * Start restores the remembered choices, while OnOpen only resets the private switch and the bet
 * label. The passcode comes separately: switching private on shows the pad, whose callback stores
 * the code until CreateRoom copies it into the request. CreateRoom locks the button and hands its
 * choices to the answer callback, and OnCreateAnswer unlocks it, then joins the room or reports
 * the refusal.
 */
#include "menu/CreareRoomController.h"

#include <any>
#include <cmath>

#include "backend/HttpController.h"
#include "backend/records/GameData.h"
#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/AnalyticsService.h"
#include "foundation/services/Managers.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "menu/MenuAnimations.h"
#include "menu/PasscodeController.h"
#include "table/TableRoads.h"

namespace zavik {

// The steps run through five bases per decade: 7.4 rounds to step 7, which takes base 300 (7 % 5 =
// 2) and factor 10 (7 / 5 = 1), giving 3000. A half goes to the even step, so 2.5 is step 2 and
// gives 300. Step 36, at 2,000,000,000, is the last whose bet fits an int.
int CreareRoomController::SliderToBet(float value) {
    // nearbyint rounds in the default mode: to the nearest, halves to even.
    const long long n = static_cast<long long>(std::nearbyint(value));
    // A negative step would make n % 5 negative and index before the table.
    if (n < 0) return 0;
    static constexpr int kBases[] = {100, 200, 300, 500, 750};
    const int base = kBases[n % 5];
    // Rounding the power keeps a result slightly below a whole number from being cut down to the
    // next lower one.
    const long long factor = std::llround(std::pow(10.0, static_cast<double>(n / 5)));
    return static_cast<int>(base * factor);
}

int CreareRoomController::SliderToBet() const {
    return SliderToBet(BetSlider ? BetSlider->value() : 0.0f);
}

std::string CreareRoomController::BetText(int bet) {
    return NumberExteneded::ToSepararedString(bet, " ");
}

// Without stored preferences the defaults of CreateRoomControllerState apply. The slider is set
// before UpdateBet, which reads the label's bet from it. The private switch is not part of the
// remembered state and starts off.
void CreareRoomController::Start() {
    const CreateRoomControllerState state =
        Managers::Preferences() ? Managers::Preferences()->CreateRoomControllerState() : CreateRoomControllerState();
    if (engine::Slider* slider = BetSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(state.BetSliderValue));
    // Set without notifying, so restoring the choices does not run the toggles' listeners.
    for (std::size_t i = 0; i < RoomSizeToggles.size(); ++i)
        if (engine::Toggle* toggle = RoomSizeToggles[i].Get())
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == state.RoomSizeValue);
    for (std::size_t i = 0; i < PodkidnoyToggles.size(); ++i)
        if (engine::Toggle* toggle = PodkidnoyToggles[i].Get())
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == state.Podkidnoy);
    if (SimpleIOSToggle* perevodnoy = PerevodnoyToggle.Get()) perevodnoy->SetIsOn(state.Perevodnoy);
    SetPrivate(false);
    UpdateBet();
}

void CreareRoomController::OnOpen() {
    SetPrivate(false);
    UpdateBet();
}

void CreareRoomController::UpdateBet() {
    if (engine::Text* label = BetValue.Get()) label->SetText(BetText(SliderToBet()));
}

// Switching off also forgets the code, so an open room is not sent with an earlier passcode.
void CreareRoomController::SetPrivate(bool on) {
    if (SimpleIOSToggle* toggle = PrivateToggle.Get()) toggle->SetIsOn(on);
    if (!on) _passcode.clear();
}

void CreareRoomController::OnPrivateValueChanged() {
    SimpleIOSToggle* toggle = PrivateToggle.Get();
    if (toggle == nullptr) return;
    if (!toggle->IsOn()) {
        _passcode.clear();
        return;
    }
    // The type is qualified because the member of the same name hides the class here.
    zavik::PasscodeController* pad = PasscodeController.Get();
    if (pad == nullptr) {
        engine::Log::Error("CreareRoomController: no passcode pad, the room stays open");
        SetPrivate(false);
        return;
    }
    // The pad may answer after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    engine::Ref<CreareRoomController> self(this);
    pad->Show([self](bool accepted, const std::string& code) {
        if (CreareRoomController* controller = self.Get()) controller->PasscodeCallback(accepted, code);
    });
}

// A rejected entry switches private back off.
void CreareRoomController::PasscodeCallback(bool accepted, const std::string& passcode) {
    if (!accepted) {
        SetPrivate(false);
        return;
    }
    _passcode = passcode;
}

// Empty entries are skipped but keep their place in the numbering. With nothing switched on the
// result is 0, which means two seats or throw-in mode 0.
int CreareRoomController::FirstOn(const std::vector<engine::Ref<engine::Toggle>>& toggles) const {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && toggles[i]->isOn()) return static_cast<int>(i);
    return 0;
}

// The flag and the button change together; the flag alone still blocks a second request when no
// button is assigned.
void CreareRoomController::SetCreateReady(bool ready) {
    _creating = !ready;
    if (engine::Button* button = CreateButton.Get()) button->SetInteractable(ready);
}

void CreareRoomController::CreateRoom() {
    if (_creating) return;
    HttpController* http = Managers::Http();
    // Checked before the lock, so the button stays usable when nothing was sent.
    if (http == nullptr) {
        engine::Log::Error("CreareRoomController: no backend client, no room created");
        return;
    }
    const int podkidnoy = FirstOn(PodkidnoyToggles);
    const int roomSizeIndex = FirstOn(RoomSizeToggles);
    // Without the toggle the transfer variant counts as on.
    const bool perevodnoy = PerevodnoyToggle ? PerevodnoyToggle->IsOn() : true;
    const int bet = SliderToBet();
    // The slider step is kept beside the bet because the step is what the preferences store; it is
    // rounded the same way as in SliderToBet.
    const int sliderValue = static_cast<int>(std::nearbyint(BetSlider ? BetSlider->value() : 0.0f));

    GameData game;
    game.Podkidnoy = podkidnoy;
    game.Perevodnoy = perevodnoy;
    game.StepByStep = true;
    game.ChipsBet = bet;
    game.CoinsBet = 0;
    // Index 0 is the two-seat room, so index 2 asks for four seats.
    game.RoomSize = roomSizeIndex + 2;
    game.DeckSize = kDeckSize;
    game.Passcode = _passcode;
    if (GamePreferences* preferences = Managers::Preferences()) {
        game.SkinTable = preferences->CurrentTable();
        game.SkinDeck = preferences->CurrentDeck();
        game.SkinCardBack = preferences->CurrentCardBack();
    }
    // Locked before the request goes out, so that the unlock in OnCreateAnswer comes after it even
    // if the answer arrives during the call.
    SetCreateReady(false);
    engine::Ref<CreareRoomController> self(this);
    // The choices are captured by value: the locals are gone by the time of a later answer, and
    // the controls may have moved since the tap.
    http->RoomCreate(game, [=](const HttpResponseResult& result, const GameData& created) {
        if (CreareRoomController* controller = self.Get())
            controller->OnCreateAnswer(result, created, bet, sliderValue, roomSizeIndex, perevodnoy, podkidnoy);
    });
}

void CreareRoomController::OnCreateAnswer(const HttpResponseResult& result, const GameData& game, int bet,
                                          int sliderValue, int roomSizeIndex, bool perevodnoy, int podkidnoy) {
    // Unlocked ahead of the branches, so each outcome allows another try.
    SetCreateReady(true);
    if (result.Success && game.GameId) {
        if (ITableEntry* table = ITableEntry::Current())
            table->SetGameId(false, *game.GameId, _passcode, false, game.CoinsBet, game.ChipsBet);
        if (MenuAnimations* menu = MenuAnimations::Instance()) menu->CreateRoom();
        if (AnalyticsService* analytics = Managers::Analytics()) analytics->SendCreateTableEvent();
        // Choices are remembered only for a room that was created with an id; the passcode is not
        // among them.
        if (GamePreferences* preferences = Managers::Preferences()) {
            CreateRoomControllerState state;
            state.BetSliderValue = sliderValue;
            state.RoomSizeValue = roomSizeIndex;
            state.Perevodnoy = perevodnoy;
            state.Podkidnoy = podkidnoy;
            preferences->SetCreateRoomControllerState(state);
        }
        return;
    }
    if (result.Success) {
        engine::Log::Warning("CreareRoomController: the backend created a room without an id; nothing joined");
        return;
    }
    PopupController* popups = PopupController::Instance();
    switch (result.Error.Code) {
        case kNotEnoughChipsCode:
            // The popup gets the bet that was sent, not the slider's present one.
            if (popups)
                popups->ShowPopup(PopupType::NotEnoughCurrencySimple,
                                  std::any(NotEnoughCurrencyArgs{VirtualCurrency::chips, bet, 0}));
            break;
        case kVipRequiredCode:
            if (popups) popups->ShowPopup(PopupType::VipRequared);
            break;
        case kMaintenanceCode:
            if (popups) popups->ShowPopup(PopupType::ServerMaintenance);
            break;
        // Other failures open no popup; only the status code is logged.
        default:
            engine::Log::Warning("CreareRoomController: the room was not created (" +
                                 std::to_string(result.StatusCode) + ")");
            break;
    }
}

}  // namespace zavik
