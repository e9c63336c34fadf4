// Switching keyboard navigation off in a subtree: buttons, input fields and scroll bars lose their
// navigation mode and nothing else does; the tool removes itself.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "foundation/uikit/DisableNavigation.h"
#include "foundation/uikit/SubmitInputField.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using Mode = engine::Selectable::Navigation::Mode;

// The single test puts selectable controls on a panel, on a row below it, on an inactive child of
// that row and on an unrelated object, most with navigation settings of their own. It then runs
// the tool twice, first from the row and then from the panel. Checks between the runs show how far
// the tool reaches, and a closing table shows which kinds of control it changes.
class NavigationTest : public UikitFixture {};

TEST_F(NavigationTest, DisableSwitchesOffButtonsFieldsAndScrollBarsBelowItAndRemovesItself) {
    engine::GameObject* root = MakeUI("Panel");
    engine::GameObject* row = MakeUI("Row", root->transform());
    engine::GameObject* hidden = MakeUI("Hidden", row->transform());
    hidden->SetActive(false);
    engine::GameObject* outside = MakeUI("Outside");

    auto* rootButton = root->AddComponent<engine::Button>();
    rootButton->navigation = {Mode::Vertical, true};
    auto* field = row->AddComponent<engine::InputField>();
    field->navigation.mode = Mode::Explicit;
    auto* submit = MakeUI("Submit", row->transform())->AddComponent<SubmitInputField>();
    auto* scrollbar = hidden->AddComponent<engine::Scrollbar>();
    // Wrap-around starts as true so the table can prove that just the mode is replaced:
    // {Horizontal, true} must end as {None, true}.
    scrollbar->navigation = {Mode::Horizontal, true};
    auto* toggle = row->AddComponent<engine::Toggle>();
    toggle->navigation = {Mode::Vertical, true};
    auto* slider = hidden->AddComponent<engine::Slider>();
    auto* outsideButton = outside->AddComponent<engine::Button>();

    // Held as a Ref because Disable() removes the component, and the next check asks the handle
    // whether its target still exists.
    engine::Ref<DisableNavigation> tool = row->AddComponent<DisableNavigation>();
    tool->Disable();
    EXPECT_FALSE(tool) << "removed at once";
    EXPECT_EQ(row->GetComponent<DisableNavigation>(), nullptr);

    // Only the subtree of the tool's object: the root above it keeps its navigation.
    EXPECT_EQ(rootButton->navigation.mode, Mode::Vertical);
    EXPECT_EQ(outsideButton->navigation.mode, Mode::Automatic);

    // Starting at the panel brings its own button into reach. The table is read after both runs,
    // so for controls below the row it does not tell which run changed them.
    root->AddComponent<DisableNavigation>()->Disable();
    const struct {
        const char* name;
        engine::Selectable* control;
        Mode mode;
        bool wrapAround;
    } expected[] = {
        {"button", rootButton, Mode::None, true},
        {"input field", field, Mode::None, false},
        {"derived input field", submit, Mode::None, false},
        {"inactive scroll bar", scrollbar, Mode::None, true},
        {"toggle", toggle, Mode::Vertical, true},
        {"slider", slider, Mode::Automatic, false},
        {"button elsewhere", outsideButton, Mode::Automatic, false},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.control->navigation.mode, e.mode) << e.name;
        EXPECT_EQ(e.control->navigation.wrapAround, e.wrapAround) << e.name;
    }
    EXPECT_EQ(root->GetComponent<DisableNavigation>(), nullptr);
}

}  // namespace
}  // namespace zavik::test
