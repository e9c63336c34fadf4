// The room-creation sheet of the free-rooms tab: a chip bet on a slider, the room size, the
// throw-in mode, the transfer variant and an optional four-digit passcode. Create sends the room
// over "room/create"; on success the new game goes to the table and the create-room transition
// starts, and the sheet's choices are remembered. The backend's refusals (too few chips, premium
// needed, maintenance) each open their popup and leave the sheet as it is.
//
// The create button takes one tap at a time: until the backend answers further taps are ignored,
// so a double tap never creates a second room and abandons the first with the user seated in it.
#pragma once

#include <string>
#include <vector>

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/CreateRoomAnimation.h"

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace zavik {

class GameData;
class PasscodeController;
class SimpleIOSToggle;

class CreareRoomController : public engine::Behaviour, public ISheetOpenReceiver {
public:
    static constexpr int kDeckSize = 36;
    // The backend's refusals of "room/create".
    static constexpr int kNotEnoughChipsCode = 2;
    static constexpr int kVipRequiredCode = 3;
    static constexpr int kMaintenanceCode = 10;

    engine::Ref<engine::Text> BetValue;
    engine::Ref<engine::Slider> BetSlider;
    engine::Ref<SimpleIOSToggle> PerevodnoyToggle;
    // Toggle i means i + 2 seats.
    std::vector<engine::Ref<engine::Toggle>> RoomSizeToggles;
    // Toggle i is throw-in mode i.
    std::vector<engine::Ref<engine::Toggle>> PodkidnoyToggles;
    engine::Ref<SimpleIOSToggle> PrivateToggle;
    engine::Ref<zavik::PasscodeController> PasscodeController;
    // Not interactable while a creation is in flight.
    engine::Ref<engine::Button> CreateButton;

    void CreateRoom();
    void UpdateBet();
    void OnPrivateValueChanged();
    void OnOpen() override;
    void PasscodeCallback(bool accepted, const std::string& passcode);

    // The chip bet of the slider's position.
    int SliderToBet() const;
    // The chip bet of slider position `value`: rounded to the nearest step (halves to even), then
    // 100, 200, 300, 500 or 750 times a power of ten; 0 below the first step.
    static int SliderToBet(float value);
    // The bet with its thousands (and millions) set apart by a space.
    static std::string BetText(int bet);

    bool IsCreating() const { return _creating; }
    const std::string& Passcode() const { return _passcode; }

protected:
    void Start() override;

private:
    int FirstOn(const std::vector<engine::Ref<engine::Toggle>>& toggles) const;
    void SetPrivate(bool on);
    void SetCreateReady(bool ready);
    void OnCreateAnswer(const HttpResponseResult& result, const GameData& game, int bet, int sliderValue,
                        int roomSizeIndex, bool perevodnoy, int podkidnoy);

    std::string _passcode;
    bool _creating = false;
};

}  // namespace zavik
