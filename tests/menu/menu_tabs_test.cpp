// The three play tabs: the sounds of a tab change, where the headers go, which content shows,
// and the fly-in and fly-out of the containers.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuButtons.h"

namespace zavik::test {
namespace {

// Opens tabs and flies the tab containers in and out, then compares positions, sizes, colours,
// active contents and started sounds with the expected ones. Open selects a tab of the scene's
// buttons and waits until the change is over, while tests about the middle of a movement call the
// buttons directly and step a few frames. Rect looks up headers and containers by object name, and
// SlideSounds reads the audio journal in the order of play. The journal keeps growing, so a test
// clears it before the changes it wants to hear.
class TabsTest : public MenuSceneFixture {
protected:
    engine::RectTransform* Rect(const std::string& name) const {
        return dynamic_cast<engine::RectTransform*>(Named(name)->transform());
    }
    std::vector<std::string> SlideSounds() const {
        std::vector<std::string> out;
        // Keeps entries that start a clip whose name begins with the slide prefix; rfind with
        // position 0 matches at the beginning alone.
        for (const auto& entry : audio->Journal())
            if (entry.call == engine::NullAudioBackend::Call::Start && entry.clip.rfind("gui_mainMenu_slide", 0) == 0)
                out.push_back(entry.clip);
        return out;
    }
    // A number other than 1, 2 or 3 opens nothing and just lets the time pass.
    void Open(int tab) {
        MainMenuButtons& b = *parts.Buttons;
        if (tab == 1) b.OpenTab1();
        if (tab == 2) b.OpenTab2();
        if (tab == 3) b.OpenTab3();
        StepSeconds(0.3f);
    }
};

TEST_F(TabsTest, EachTabChangePlaysTheSlideOfItsDirection) {
    const std::string s1 = "gui_mainMenu_slide1", s2 = "gui_mainMenu_slide2";
    struct Case {
        std::vector<int> opened;
        std::vector<std::string> sounds;
    };
    // A move to a higher tab plays slide 1, a move to a lower one slide 2, and staying put is
    // silent. Fresh tabs count as standing on tab 1: {1} plays nothing, and {2, 3} plays slide 1
    // twice.
    const Case cases[] = {
        {{1}, {}},      {{2}, {s1}},        {{3}, {s1}},        {{3, 1}, {s1, s2}}, {{3, 2}, {s1, s2}}, {{1, 2}, {s1}},
        {{1, 3}, {s1}}, {{2, 1}, {s1, s2}}, {{2, 3}, {s1, s1}}, {{2, 2}, {s1}},     {{3, 3}, {s1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.opened));
        // Tabs of their own, nothing opened since they started.
        auto* tabs = engine::SceneManager::GetActiveScene().CreateGameObject("Tabs")->AddComponent<MainMenuButtons>();
        StepFrames(1);
        // Cleared after the first frame, so sounds from the start of the new tabs are not counted.
        audio->ClearJournal();
        // Open works on the scene's own buttons, so the calls are repeated here for the fresh
        // component.
        for (int tab : c.opened) {
            if (tab == 1) tabs->OpenTab1();
            if (tab == 2) tabs->OpenTab2();
            if (tab == 3) tabs->OpenTab3();
            StepSeconds(0.3f);
        }
        EXPECT_EQ(SlideSounds(), c.sounds);
    }
}

TEST_F(TabsTest, OpeningTabThreeRaisesEveryHeaderAndTabOneSendsTheOthersBack) {
    Open(3);
    // With tab 3 open, the headers of tabs 1 and 2 stand at their open places as well, without
    // tilt.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* header = Rect("Tab" + std::to_string(i + 1));
        EXPECT_NEAR(header->anchoredPosition().x, MainMenuButtons::kHeaderPlaces[i].open.x, 1e-3);
        EXPECT_NEAR(header->anchoredPosition().y, MainMenuButtons::kHeaderPlaces[i].open.y, 1e-3);
        EXPECT_NEAR(header->localEulerAngles().z, 0.0f, 1e-3);
    }
    EXPECT_FALSE(parts.Buttons->Content1->activeSelf());
    EXPECT_FALSE(parts.Buttons->Content2->activeSelf());
    EXPECT_TRUE(parts.Buttons->Content3->activeSelf());
    EXPECT_NEAR(parts.Buttons->Label3->fontSize(), MainMenuButtons::kLabelSizeOpen, 1e-3);
    EXPECT_NEAR(parts.Buttons->Label1->fontSize(), MainMenuButtons::kLabelSizeClosed, 1e-3);

    Open(1);
    const engine::Vec2 open1 = Rect("Tab1")->anchoredPosition();
    EXPECT_NEAR(open1.x, 1.1f, 1e-3);
    EXPECT_NEAR(open1.y, 409.3f, 1e-3);
    // Starts at 1 because the header of tab 1 stays up; the other two drop to their resting place
    // and take on their tilt.
    for (int i = 1; i < 3; ++i) {
        engine::RectTransform* header = Rect("Tab" + std::to_string(i + 1));
        EXPECT_NEAR(header->anchoredPosition().x, MainMenuButtons::kHeaderPlaces[i].rest.x, 1e-3);
        EXPECT_NEAR(header->anchoredPosition().y, MainMenuButtons::kHeaderPlaces[i].rest.y, 1e-3);
        EXPECT_NEAR(header->localEulerAngles().z, MainMenuButtons::kHeaderPlaces[i].tilt, 1e-3);
    }
    EXPECT_TRUE(parts.Buttons->Content1->activeSelf());
    EXPECT_FALSE(parts.Buttons->Content2->activeSelf());
    EXPECT_FALSE(parts.Buttons->Content3->activeSelf());
    EXPECT_EQ(parts.Buttons->Label1->color(), parts.Buttons->ActiveLabelColor);
    EXPECT_EQ(parts.Buttons->Label3->color(), parts.Buttons->InactiveLabelColor);
}

TEST_F(TabsTest, TabOneStartsOpenAndTheOthersClosed) {
    EXPECT_NEAR(Rect("Tab1")->anchoredPosition().y, 409.3f, 1e-3);
    EXPECT_NEAR(Rect("Tab2")->anchoredPosition().y, -198.2f, 1e-3);
    EXPECT_NEAR(Rect("Tab3")->localEulerAngles().z, -1.11f, 1e-3);
    EXPECT_TRUE(parts.Buttons->Content1->activeSelf());
    EXPECT_FALSE(parts.Buttons->Content3->activeSelf());
    // Tab 1 looks open from the beginning, yet -1 records that nobody has opened a tab so far.
    EXPECT_EQ(parts.Buttons->LastOpenedTab(), -1);
}

TEST_F(TabsTest, TheContentGoesOffWhenALabelShrinksPastItsSwitchPoint) {
    Open(2);
    ASSERT_TRUE(parts.Buttons->Content2->activeSelf());
    // Turning round halfway: the label of tab 2 runs back through its switch point.
    parts.Buttons->OpenTab3();
    // Four frames end well before the change does, so the content is switched by the label's size
    // and not by the end of the movement.
    StepFrames(4);
    EXPECT_FALSE(parts.Buttons->Content2->activeSelf()) << "off once the shrinking label passed the point";
    parts.Buttons->OpenTab2();
    StepFrames(1);
    EXPECT_FALSE(parts.Buttons->Content2->activeSelf()) << "off until the label has grown again";
    StepSeconds(0.3f);
    EXPECT_TRUE(parts.Buttons->Content2->activeSelf());
    EXPECT_FALSE(parts.Buttons->Content3->activeSelf());
}

TEST_F(TabsTest, TheFlyInBringsTheContainersHomeAndTheFlyOutSendsThemAway) {
    parts.Buttons->Show();
    EXPECT_EQ(parts.Buttons->LastOpenedTab(), 1);
    // Show puts the containers at their starting place and scale immediately, before any frame has
    // run.
    EXPECT_NEAR(Rect("TabContainer1")->anchoredPosition().y, -854.04f, 1e-3);
    EXPECT_NEAR(Rect("TabContainer1")->localScale().x, 1.1f, 1e-5);
    StepSeconds(0.9f);
    for (const char* name : {"TabContainer1", "TabContainer2", "TabContainer3"}) {
        EXPECT_NEAR(Rect(name)->anchoredPosition().y, 0.0f, 1e-3) << name;
        EXPECT_NEAR(Rect(name)->localScale().x, 1.0f, 1e-5) << name;
    }
    parts.Buttons->PrepareSingleGame(0);
    StepSeconds(0.6f);
    // Each container has its own end height on the single-player way out, and all three checks
    // must hold for the stagger to be right.
    EXPECT_NEAR(Rect("TabContainer1")->anchoredPosition().y, -833.0f, 1e-3);
    EXPECT_NEAR(Rect("TabContainer2")->anchoredPosition().y, -742.0f, 1e-3);
    EXPECT_NEAR(Rect("TabContainer3")->anchoredPosition().y, -646.0f, 1e-3);
    EXPECT_NEAR(Rect("TabContainer1")->localScale().x, 1.1f, 1e-5);
    // The reset writes the home values directly; no frame is stepped before they are compared
    // exactly.
    parts.Buttons->SetTabsDefaultState();
    EXPECT_EQ(Rect("TabContainer2")->anchoredPosition().y, 0.0f);
    EXPECT_EQ(Rect("TabContainer2")->localScale().x, 1.0f);
}

TEST_F(TabsTest, AFlyOutDuringTheFlyInStartsFromWhereTheContainersAre) {
    parts.Buttons->Show();
    StepSeconds(0.45f);
    // Both heights are taken with no frame between them and the start of the fly-out, so they are
    // the exact points it has to begin from.
    const float y1 = Rect("TabContainer1")->anchoredPosition().y;
    const float y3 = Rect("TabContainer3")->anchoredPosition().y;
    // These two limits prove that the container is really under way, between -853.04 and -1. At
    // either end the test would show nothing about interruption.
    ASSERT_GT(y1, -854.04f + 1);
    ASSERT_LT(y1, -1.0f);
    parts.Buttons->PrepareRatingGame(0);
    // Tab 1's first step of the fly-out starts at 0.1333 s: until then it holds where the fly-in
    // left it, and tab 3 starts its way down from where it stood.
    StepSeconds(0.1f);
    EXPECT_NEAR(Rect("TabContainer1")->anchoredPosition().y, y1, 1e-3);
    EXPECT_LE(Rect("TabContainer3")->anchoredPosition().y, y3);
    StepSeconds(1.0f);
    // The rating way out ends elsewhere than the single-player one: container 3 stops at -122.1
    // instead of -646.
    EXPECT_NEAR(Rect("TabContainer1")->anchoredPosition().y, -854.04f, 1e-3);
    EXPECT_NEAR(Rect("TabContainer3")->anchoredPosition().y, -122.1f, 1e-3);
}

}  // namespace
}  // namespace zavik::test
