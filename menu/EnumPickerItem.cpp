/*
 * Fills one reusable option row. SetData switches on the layout of the option's content type, sets
 * whether the toggle can be used, then writes the labels of that layout, leaving seat counts to
 * SetPlayersData. Because a row is filled again for other options, opacity, position and hint are
 * written even when they have their plain values. The popup sets and reads the check mark through
 * SetIsOn and IsOn.
 */
#include "menu/EnumPickerItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/text/StringExtended.h"
#include "foundation/text/StringFormat.h"

namespace zavik {

namespace {

using Type = EnumPickerData::PickerContentType;

const char* kUnavailableTerm = "Common/Words/Unavailable";

std::string Translate(std::string_view term) {
    return engine::Localization::Instance().GetTranslation(term);
}

// Left- or right-aligned labels follow the reading direction; centred ones stay centred.
void AlignForLanguage(engine::Text* label) {
    if (label->horizontalAlignment() == engine::HorizontalAlignment::Center) return;
    label->SetHorizontalAlignment(engine::Localization::Instance().IsRight2Left() ? engine::HorizontalAlignment::Right
                                                                                  : engine::HorizontalAlignment::Left);
}

// Shows the text in the reading order of the language and flags the label with its direction.
void SetDirectedText(engine::Text* label, const std::string& text) {
    // The direction flag is set in both cases, so a label that once showed right-to-left text goes
    // back when the language does.
    const bool rightToLeft = engine::Localization::Instance().IsRight2Left();
    label->SetText(rightToLeft ? StringExtended::GetFixedText(text) : text);
    label->SetRightToLeft(rightToLeft);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetAlpha(const engine::Ref<engine::Text>& label, float alpha) {
    if (label) label->SetAlpha(alpha);
}

}  // namespace

// A row without a toggle counts as unchecked, so the popup passes over it when it looks for the
// answer.
bool EnumPickerItem::IsOn() const {
    engine::Toggle* toggle = Toggle.Get();
    return toggle != nullptr && toggle->isOn();
}

void EnumPickerItem::SetIsOn(bool on) {
    if (engine::Toggle* toggle = Toggle.Get()) toggle->SetIsOn(on);
}

void EnumPickerItem::SetData(const EnumPickerData::EnumPickerDataItem& item) {
    const std::size_t type = static_cast<std::size_t>(item.ContentType);
    // The enum value is the index: Players is 2, so Contents[2] is shown and the others are
    // hidden. Inserting a type in the middle of the enum would shift the layouts.
    for (std::size_t i = 0; i < Contents.size(); ++i)
        if (engine::GameObject* content = Contents[i].Get()) content->SetActive(i == type);
    if (engine::Toggle* toggle = Toggle.Get()) toggle->SetInteractable(!item.Disabled);
    if (engine::Image* image = ToggleImage.Get()) image->SetAlpha(item.Disabled ? 0.5f : 1.0f);

    switch (item.ContentType) {
        case Type::Coins: SetText(Value0, NumberExteneded::ToShortString(item.IntValue)); break;
        case Type::Chips: SetText(Value1, NumberExteneded::ToShortString(item.IntValue)); break;
        case Type::Text:
            if (engine::Text* label = Value3.Get()) {
                SetDirectedText(label, EnumPickerData::OptionText(item));
                AlignForLanguage(label);
            }
            break;
        case Type::CoinsBet: {
            SetText(Value4Amount, NumberExteneded::ToShortString(item.IntValue));
            SetText(Value4Rating, StringFormat::Format("{0}%", {item.IntValue2}));
            if (engine::Text* city = Value4City.Get()) {
                std::string text = item.Localize ? Translate(item.Text) : item.Text;
                // The word is appended before the direction is applied, so the whole line is put
                // in reading order as one text.
                if (item.Unavailable) text += " " + Translate(kUnavailableTerm);
                SetDirectedText(city, text);
                AlignForLanguage(city);
            }
            if (engine::Image* league = Value4League.Get()) {
                // The mark is switched on again for available options, since an earlier one may
                // have hidden it. IntValue3 picks the sprite by name: 3 asks for "league mark 3".
                league->gameObject()->SetActive(!item.Unavailable);
                if (!item.Unavailable && LeagueAtlas)
                    league->SetSprite(LeagueAtlas->GetSprite("league mark " + std::to_string(item.IntValue3)));
            }
            break;
        }
        case Type::Players: SetPlayersData(item); break;
    }
}

void EnumPickerItem::SetPlayersData(const EnumPickerData::EnumPickerDataItem& item) {
    std::string hint;
    engine::Vec2 containers(0, 0);
    // Unavailable wins over Disabled, so an option with both flags shows the plain word instead of
    // the hint with IntValue3 in it. With neither flag the hint stays empty and the offset zero,
    // which clears what an earlier option left in the row.
    if (item.Unavailable) {
        containers = engine::Vec2(0, 32);
        hint = Translate(kUnavailableTerm);
    } else if (item.Disabled) {
        containers = engine::Vec2(0, 32);
        hint = StringFormat::Format(item.Localize ? Translate(item.Text) : item.Text, {item.IntValue3});
    }
    if (engine::RectTransform* normal = ContainerNormal2.Get()) normal->SetAnchoredPosition(containers);
    if (engine::RectTransform* dice = ContainerDice2.Get()) dice->SetAnchoredPosition(containers);
    if (engine::Text* label = Hint2.Get()) {
        SetDirectedText(label, hint);
        AlignForLanguage(label);
    }

    // A count of 4 shows the number and icons 0 to 3; the bounds 2 and 4 show "2 – 4" in the other
    // container and leave the icons alone.
    const bool single = item.IntValue2 <= 0;
    if (engine::RectTransform* normal = ContainerNormal2.Get()) normal->gameObject()->SetActive(single);
    if (engine::RectTransform* dice = ContainerDice2.Get()) dice->gameObject()->SetActive(!single);
    const float alpha = item.Disabled || item.Unavailable ? 0.5f : 1.0f;
    if (single) {
        SetText(Value2, std::to_string(item.IntValue));
        SetAlpha(Value2, alpha);
        for (std::size_t i = 0; i < Icons2.size(); ++i)
            if (engine::GameObject* icon = Icons2[i].Get()) icon->SetActive(static_cast<int>(i) < item.IntValue);
    } else {
        SetText(ValueDice2, std::to_string(item.IntValue) + " \u2013 " + std::to_string(item.IntValue2));
        SetAlpha(ValueDice2, alpha);
    }
}

}  // namespace zavik
