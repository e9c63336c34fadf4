// The option fields and the shared option popup.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menu/EnumPicker.h"
#include "menu/EnumPickerData.h"
#include "menu/EnumPickerItem.h"

namespace zavik::test {
namespace {

using Type = EnumPickerData::PickerContentType;
using Item = EnumPickerData::EnumPickerDataItem;

// Builds option fields by hand, connects them to the scene's one shared picker, and compares what
// the field's label and the picker's rows show. A test makes a field from a list of options, calls
// Pick to fill the rows, changes the checked row if needed, and confirms with OnClickOk, which
// writes the chosen index back to the field. The rows belong to the picker and not to a field, so
// they show the options of the field picked last.
class PickersTest : public MenuSceneFixture {
protected:
    EnumPickerData* MakeField(std::vector<Item> items) {
        engine::GameObject* object = engine::GameObject::CreateUI("Field", Named("MenuCanvas")->transform());
        auto* field = object->AddComponent<EnumPickerData>();
        field->Items = std::move(items);
        field->EnumPicker = parts.Picker;
        field->CurrentValue = engine::GameObject::CreateUI("Value", object->transform())->AddComponent<engine::Text>();
        field->AnimationSourceRect = dynamic_cast<engine::RectTransform*>(object->transform());
        // Options, picker and label are all set before this frame, because the field fills its
        // label during it: the tests read the text of option 0 straight after MakeField.
        StepFrames(1);
        return field;
    }
    EnumPickerItem* Row(int index) const { return parts.Picker->Items[static_cast<std::size_t>(index)].Get(); }
    static int ShownIcons(EnumPickerItem* row) {
        int shown = 0;
        for (const auto& icon : row->Icons2) shown += icon->activeSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(PickersTest, SeatOptionsShowTheCountOrTheRangeInTheFieldAndTheRow) {
    // An upper bound of 0 stands for a single number, so {2, 4} reads as a range and {3, 0} reads
    // as 3.
    EnumPickerData* field = MakeField({{Type::Players, 2, 4}, {Type::Players, 3, 0}});
    EXPECT_EQ(field->CurrentValue->text(), "2 \u2013 4");
    field->SetValue(1);
    EXPECT_EQ(field->CurrentValue->text(), "3");

    field->Pick();
    // A range is drawn in the dice container, a single number in the normal one with as many icons
    // as seats, here three.
    EXPECT_TRUE(Row(0)->ContainerDice2->gameObject()->activeSelf());
    EXPECT_FALSE(Row(0)->ContainerNormal2->gameObject()->activeSelf());
    EXPECT_EQ(Row(0)->ValueDice2->text(), "2 \u2013 4");
    EXPECT_TRUE(Row(1)->ContainerNormal2->gameObject()->activeSelf());
    EXPECT_EQ(Row(1)->Value2->text(), "3");
    EXPECT_EQ(ShownIcons(Row(1)), 3);
    // The row of the field's current value is checked when the popup opens, and SetValue(1) came
    // before Pick.
    EXPECT_TRUE(Row(1)->IsOn());
    EXPECT_FALSE(Row(0)->IsOn());
    EXPECT_FALSE(Row(2)->gameObject()->activeSelf()) << "rows beyond the options are hidden";
}

TEST_F(PickersTest, ADisabledSeatOptionShowsItsHintAndCannotBeChosen) {
    // In the second option 50 replaces {0} in the hint, and the last flag disables the option.
    EnumPickerData* field =
        MakeField({{Type::Players, 2, 0}, {Type::Players, 6, 0, 50, "Need {0} online", false, true}});
    field->Pick();
    EnumPickerItem* row = Row(1);
    EXPECT_EQ(row->Hint2->text(), "Need 50 online");
    EXPECT_FALSE(row->Toggle->interactable());
    EXPECT_NEAR(row->ToggleImage->color().a, 0.5f, 1e-6);
    EXPECT_NEAR(row->Value2->color().a, 0.5f, 1e-6);
    // A row with a hint moves its content up by 32; the row without one stays at zero.
    EXPECT_EQ(row->ContainerNormal2->anchoredPosition(), engine::Vec2(0, 32));
    EXPECT_EQ(Row(0)->Hint2->text(), "");
    EXPECT_EQ(Row(0)->ContainerNormal2->anchoredPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(Row(0)->Toggle->interactable());
}

TEST_F(PickersTest, SettingTheSameValueRaisesNoChange) {
    EnumPickerData* field = MakeField({{Type::Coins, 500}, {Type::Coins, 1000000}});
    std::vector<int> raised;
    engine::Connection connection = field->OnValueChanged.Subscribe([&](int v) { raised.push_back(v); });
    // A new field already stands at 0, so this call changes nothing and must not raise the event.
    field->SetValue(0);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(field->CurrentValue->text(), "500");
    field->SetValue(1);
    field->SetValue(1);
    // Two calls with 1 leave a single entry, since the second finds the value already set.
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_EQ(field->CurrentValue->text(), "1M");
}

TEST_F(PickersTest, ConfirmingWithNothingCheckedChoosesTheFirstOption) {
    EnumPickerData* field =
        MakeField({{Type::Text, 0, 0, 0, "a"}, {Type::Text, 0, 0, 0, "b"}, {Type::Text, 0, 0, 0, "c"}});
    // Moving to 2 first tells the fallback to option 0 apart from simply keeping the old choice.
    field->SetValue(2);
    field->Pick();
    for (int i = 0; i < 3; ++i) Row(i)->SetIsOn(false);
    parts.Picker->OnClickOk();
    EXPECT_EQ(field->Value(), 0);
    EXPECT_EQ(field->CurrentValue->text(), "a");
}

TEST_F(PickersTest, OnlyTheFieldThatOpenedThePopupLastGetsTheAnswer) {
    EnumPickerData* first = MakeField({{Type::Chips, 10}, {Type::Chips, 20}});
    EnumPickerData* second = MakeField({{Type::Chips, 30}, {Type::Chips, 40}});
    first->Pick();
    second->Pick();
    // The rows now hold the second field's options, so row 1 stands for 40. Both fields began at
    // 0, which makes a stray answer to the first one visible.
    Row(1)->SetIsOn(true);
    parts.Picker->OnClickOk();
    EXPECT_EQ(first->Value(), 0);
    EXPECT_EQ(second->Value(), 1);
    EXPECT_EQ(second->CurrentValue->text(), "40");
}

TEST_F(PickersTest, ATextLabelFollowsTheLanguage) {
    // The last flag makes the text a localization term instead of literal text.
    EnumPickerData* field = MakeField({{Type::Text, 0, 0, 0, "MainMenu/BotLevel/Hard", true}});
    EXPECT_EQ(field->CurrentValue->text(), "Hard");
    EXPECT_FALSE(field->CurrentValue->isRightToLeftText());
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("Russian"));
    EXPECT_EQ(field->CurrentValue->text(), engine::Localization::Instance().GetTranslation("MainMenu/BotLevel/Hard"));
    // Without this check, a term that stayed "Hard" in Russian would pass the comparison above.
    EXPECT_NE(field->CurrentValue->text(), "Hard");
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("Arabic"));
    EXPECT_TRUE(field->CurrentValue->isRightToLeftText());

    // The subscription ends with the field.
    engine::Object::DestroyImmediate(field->gameObject());
    // Changing the language once more would run any handler the destroyed field had left behind.
    EXPECT_TRUE(engine::Localization::Instance().SetCurrentLanguage("English"));
}

TEST_F(PickersTest, AnIndexOutsideTheOptionsLeavesTheLabelAlone) {
    EnumPickerData* field = MakeField({{Type::Coins, 5}});
    // The sole valid index is 0, so 3 lies past the end and -1 before the start.
    field->SetValue(3);
    EXPECT_EQ(field->CurrentValue->text(), "5");
    field->SetValue(-1);
    EXPECT_EQ(field->CurrentValue->text(), "5");
}

TEST_F(PickersTest, ABetRowShowsAmountScaleAndCityAndMarksAnUnavailableOne) {
    EnumPickerData* field = MakeField({{Type::CoinsBet, 2500, 150, 3, "Oslo", false, false, false},
                                       {Type::CoinsBet, 100, 50, 1, "Rome", false, false, true}});
    field->Pick();
    // The amount is shortened, 2500 to 2.5K, and the scale is written as a percentage, 150 to
    // 150%.
    EXPECT_EQ(Row(0)->Value4Amount->text(), "2.5K");
    EXPECT_EQ(Row(0)->Value4Rating->text(), "150%");
    EXPECT_EQ(Row(0)->Value4City->text(), "Oslo");
    EXPECT_TRUE(Row(0)->Value4League->gameObject()->activeSelf());
    ASSERT_NE(Row(0)->Value4League->sprite(), nullptr);
    EXPECT_EQ(Row(0)->Value4League->sprite()->name, "league mark 3");
    EXPECT_EQ(Row(1)->Value4City->text(),
              "Rome " + engine::Localization::Instance().GetTranslation("Common/Words/Unavailable"));
    EXPECT_FALSE(Row(1)->Value4League->gameObject()->activeSelf());
    // Contents is indexed by the number of the content type, so its order has to match the enum.
    EXPECT_TRUE(Row(0)->Contents[static_cast<int>(Type::CoinsBet)]->activeSelf());
    EXPECT_FALSE(Row(0)->Contents[static_cast<int>(Type::Players)]->activeSelf());
}

}  // namespace
}  // namespace zavik::test
