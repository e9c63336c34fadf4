/*
 * Holds an index into a list of options, mirrors it in a label and raises an event when it
 * changes. Pick lends the options to the shared popup, whose answer comes back through SetValue,
 * the same path other code uses to set the field. The label is rebuilt from the index at start, on
 * a language change and on each SetValue.
 */
#include "menu/EnumPickerData.h"

#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/text/StringExtended.h"
#include "menu/EnumPicker.h"

namespace zavik {

void EnumPickerData::Start() {
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([this] { UpdateCurrentValue(); });
    UpdateCurrentValue();
}

void EnumPickerData::SetValue(int value) {
    const int old = _value;
    // The index and the label are updated before the event goes out, so a handler that reads Value
    // gets the new one.
    _value = value;
    UpdateCurrentValue();
    if (old != value) RiseValueChanged(value);
}

std::string EnumPickerData::OptionText(const EnumPickerDataItem& item) {
    switch (item.ContentType) {
        // The numbers 2 and 4 give "2 – 4"; 2 and 0 give just "2".
        case PickerContentType::Players: {
            std::string text = std::to_string(item.IntValue);
            if (item.IntValue2 != 0) text += " \u2013 " + std::to_string(item.IntValue2);
            return text;
        }
        case PickerContentType::Text:
            return item.Localize ? engine::Localization::Instance().GetTranslation(item.Text) : item.Text;
        case PickerContentType::Coins:
        case PickerContentType::Chips:
        case PickerContentType::CoinsBet: return NumberExteneded::ToShortString(item.IntValue);
    }
    return {};
}

void EnumPickerData::UpdateCurrentValue() {
    // An index outside the options, as with an empty list, leaves the label as it was, so a value
    // can be set before the options are filled in.
    if (_value < 0 || _value >= static_cast<int>(Items.size())) return;
    const EnumPickerDataItem& item = Items[static_cast<std::size_t>(_value)];
    engine::Text* label = CurrentValue.Get();
    if (label == nullptr) return;
    switch (item.ContentType) {
        case PickerContentType::Players:
        case PickerContentType::Coins:
        case PickerContentType::Chips:
        case PickerContentType::CoinsBet: label->SetText(OptionText(item)); return;
        case PickerContentType::Text: {
            const bool rightToLeft = engine::Localization::Instance().IsRight2Left();
            const std::string text = OptionText(item);
            label->SetText(rightToLeft ? StringExtended::GetFixedText(text) : text);
            label->SetRightToLeft(rightToLeft);
            return;
        }
    }
}

void EnumPickerData::Pick() {
    zavik::EnumPicker* picker = EnumPicker.Get();
    if (picker == nullptr) return;
    // The popup keeps the callback after answering, so the lambda holds a Ref and tests it instead
    // of using a raw pointer to this field.
    engine::Ref<EnumPickerData> self(this);
    picker->SetData(TitleTerm, AnimationSourceRect.Get(), _value, Items, [self](int index) {
        if (EnumPickerData* field = self.Get()) field->SetValue(index);
    });
}

void EnumPickerData::HideImmediately() {
    if (zavik::EnumPicker* picker = EnumPicker.Get()) picker->HideImmediately();
}

}  // namespace zavik
