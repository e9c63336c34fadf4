// A settings field of the menus that shows its current option and opens the one shared option
// popup (EnumPicker) to change it. The options are bets, seat counts or ranges, amounts or plain
// texts; the label follows the language while the field exists.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class EnumPicker;

class EnumPickerData : public engine::Behaviour {
public:
    enum class PickerContentType { Coins = 0, Chips = 1, Players = 2, Text = 3, CoinsBet = 4 };

    // One option. The numbers and the text mean different things by content type: an amount
    // (Coins, Chips, CoinsBet), a seat count or the lower bound of a range (Players); the upper
    // bound, 0 for a single count (Players), or the percentage scale (CoinsBet); the minimum of
    // online users put into the hint (Players) or the league of the mark (CoinsBet); a text or a
    // term (Text), the hint format (Players) or the city (CoinsBet).
    struct EnumPickerDataItem {
        PickerContentType ContentType = PickerContentType::Text;
        int IntValue = 0;
        int IntValue2 = 0;
        int IntValue3 = 0;
        std::string Text;
        bool Localize = false;
        bool Disabled = false;
        bool Unavailable = false;
    };

    std::string TitleTerm;
    std::vector<EnumPickerDataItem> Items;
    engine::Ref<engine::Text> CurrentValue;
    engine::Ref<zavik::EnumPicker> EnumPicker;
    engine::Ref<engine::RectTransform> AnimationSourceRect;
    // Raised with the new index when Value changes.
    engine::Event<int> OnValueChanged;

    int Value() const { return _value; }
    // Refreshes the label; raises OnValueChanged only when the index changed.
    void SetValue(int value);

    void Pick();
    void HideImmediately();
    void UpdateCurrentValue();
    void RiseValueChanged(int newValue) { OnValueChanged.Invoke(newValue); }

    // The text a field or a row shows for an option: the seat count or range, the (translated)
    // text, or the short form of the amount.
    static std::string OptionText(const EnumPickerDataItem& item);

protected:
    void Start() override;

private:
    int _value = 0;
    engine::Connection _languageChanged;
};

}  // namespace zavik
