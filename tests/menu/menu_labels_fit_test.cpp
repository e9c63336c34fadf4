// Every label of the menu and of the option popup fits its box in every shipped language.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/ui/Text.h"
#include "menu/EnumPicker.h"
#include "menu/EnumPickerData.h"
#include "menu/MainMenuButtons.h"

namespace zavik::test {
namespace {

using LabelsFitTest = MenuSceneFixture;

// Compares the width each label's text asks for with the width of its box, in every language the
// localization lists. The test opens tab 3, then for each language checks the menu canvas, opens
// the bots picker and the seats picker in turn, and checks the popup canvas after each. Both
// fields share one picker, so it is hidden before the next field opens it.
void ExpectLabelsFit(engine::GameObject* root, const std::string& language) {
    for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(false)) {
        if (label->text().empty()) continue;
        const float width = label->rectTransform()->Size().x;
        // Half a unit is allowed for rounding: a box 100 wide accepts 100.4 and rejects 100.6.
        EXPECT_LE(label->GetPreferredValues(0).x, width + 0.5f)
            << language << ": \"" << label->text() << "\" in " << label->gameObject()->Name();
    }
}

TEST_F(LabelsFitTest, EveryLabelFitsItsBoxInEveryLanguage) {
    parts.Buttons->OpenTab3();
    StepSeconds(0.3f);
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        StepFrames(1);
        ExpectLabelsFit(Named("MenuCanvas"), language.name);
        parts.BotsField->Pick();
        StepSeconds(0.7f);
        ExpectLabelsFit(Named("MenuPopups"), language.name);
        parts.Picker->HideImmediately();
        parts.SeatsField->Pick();
        StepSeconds(0.7f);
        ExpectLabelsFit(Named("MenuPopups"), language.name);
        parts.Picker->HideImmediately();
    }
}

}  // namespace
}  // namespace zavik::test
