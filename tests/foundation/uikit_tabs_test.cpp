// Tab strip: instant and sliding switches, which parts each tab touches, and the open/close
// notices of the tabs' event targets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Selectable.h"
#include "foundation/uikit/SimpleTabs.h"
#include "foundation/uikit/SimpleTabsItem.h"
#include "foundation/uikit/SimpleTabsItemAnim.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using engine::GameObject;
using engine::Ref;

// The tests build a strip of tabs, switch between them by value or by button click, and step time
// to sample the slide. Three records are compared: the active flags and positions of each tab's
// parts, the values raised by the strip, and the show and hide notices collected by this target.
// An instant switch places everything at once, while an animated one moves the old tab out before
// the new one slides in. Building also runs the strip's start, so tests that count notices clear
// the records first.
struct TabTarget : engine::Behaviour, ITabEventTarget {
    std::vector<std::pair<bool, bool>> calls;  // (shown, changed)
    void OnShowTab(bool changed) override { calls.emplace_back(true, changed); }
    void OnHideTab(bool changed) override { calls.emplace_back(false, changed); }
};

// Raw pointers to one tab's parts, owned by the scene. The anim object and the movable below it
// are separate because a waiting tab has the first active and the second hidden.
struct Tab {
    SimpleTabsItem* item;
    GameObject* element;
    GameObject* hidden;
    SimpleTabsItemAnim* anim;
    engine::RectTransform* movable;
    TabTarget* target;
    engine::Button* button;
};

class TabsTest : public UikitFixture {
protected:
    // Wires everything under an inactive root, then activates it and steps one frame, so the strip
    // starts with its full list of tabs and the initial value already set.
    void Build(int count, int initial) {
        GameObject* root = MakeUI("Tabs");
        root->SetActive(false);
        strip = root->AddComponent<SimpleTabs>();
        strip->InitialValue = initial;
        for (int i = 0; i < count; ++i) {
            GameObject* tabObject = MakeUI("Tab" + std::to_string(i), root->transform());
            Tab tab;
            tab.item = tabObject->AddComponent<SimpleTabsItem>();
            tab.element = MakeUI("Element", tabObject->transform());
            tab.hidden = MakeUI("Hidden", tabObject->transform());
            GameObject* animObject = MakeUI("Anim", tabObject->transform());
            tab.anim = animObject->AddComponent<SimpleTabsItemAnim>();
            GameObject* movable = MakeUI("Movable", animObject->transform());
            tab.movable = RectOf(movable);
            tab.anim->Movable = Ref<engine::RectTransform>(tab.movable);
            tab.target = tabObject->AddComponent<TabTarget>();
            tab.button = MakeUI("Button", tabObject->transform())->AddComponent<engine::Button>();
            tab.item->Button = Ref<engine::Button>(tab.button);
            tab.item->Elements = {Ref<GameObject>(tab.element)};
            tab.item->HiddenElements = {Ref<GameObject>(tab.hidden)};
            tab.item->AnimatedElements = {Ref<SimpleTabsItemAnim>(tab.anim)};
            // The target is named by its object, so the TabTarget added to the tab above is the
            // one that receives the notices.
            tab.item->EventTarget = Ref<GameObject>(tabObject);
            // The position in this list is the tab's value: SetValue(2) selects the third entry.
            strip->Tabs.emplace_back(tab.item);
            tabs.push_back(tab);
        }
        // Subscribed before activation so that the value raised during the start is recorded too.
        // The connection is released and not stored, and the handler stays subscribed for later
        // switches.
        strip->OnValueChanged.Subscribe([this](int v) { raised.push_back(v); }).Release();
        root->SetActive(true);
        StepFrames(1);
    }

    // Reads the object's own flag, not its parents', so a movable can count as active below an
    // inactive anim object.
    static bool Active(GameObject* o) { return o->activeSelf(); }
    static float X(const Tab& t) { return t.movable->anchoredPosition().x; }

    SimpleTabs* strip = nullptr;
    std::vector<Tab> tabs;
    std::vector<int> raised;
};

TEST_F(TabsTest, StartShowsTheInitialTabAtOnce) {
    Build(3, 0);
    // The start itself raises the initial value, exactly once.
    EXPECT_EQ(raised, std::vector<int>{0});
    EXPECT_TRUE(tabs[0].item->IsOpen());
    EXPECT_TRUE(Active(tabs[0].element));
    EXPECT_FALSE(Active(tabs[0].hidden));
    EXPECT_TRUE(Active(tabs[0].anim->gameObject()));
    for (int i : {1, 2}) {
        EXPECT_FALSE(tabs[i].item->IsOpen());
        EXPECT_FALSE(Active(tabs[i].element));
        EXPECT_TRUE(Active(tabs[i].hidden));
        EXPECT_FALSE(Active(tabs[i].anim->gameObject()));
    }
}

TEST_F(TabsTest, ForwardSwitchSlidesNewTabInFromTheLeftAfterAPause) {
    Build(3, 0);
    // Drops what the start recorded, so the comparisons below see this switch alone.
    raised.clear();
    tabs[0].target->calls.clear();
    tabs[2].target->calls.clear();
    strip->SetValue(2);

    EXPECT_EQ(raised, std::vector<int>{2});
    EXPECT_EQ(strip->Value(), 2);
    // Tab 1 was closed and is hidden at once.
    EXPECT_FALSE(Active(tabs[1].element));
    EXPECT_TRUE(Active(tabs[1].hidden));
    // The entering tab waits with its sliding part hidden at -30.
    EXPECT_TRUE(tabs[2].item->IsOpen());
    EXPECT_TRUE(Active(tabs[2].element));
    EXPECT_TRUE(Active(tabs[2].anim->gameObject()));
    EXPECT_FALSE(Active(tabs[2].movable->gameObject()));
    EXPECT_FLOAT_EQ(X(tabs[2]), -30);
    // The animated switch leaves the hidden elements alone.
    EXPECT_TRUE(Active(tabs[2].hidden));
    EXPECT_FALSE(Active(tabs[0].hidden));
    EXPECT_FALSE(tabs[0].item->IsOpen());
    EXPECT_FALSE(Active(tabs[0].element));
    EXPECT_EQ(tabs[0].target->calls, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(tabs[2].target->calls, (std::vector<std::pair<bool, bool>>{{true, true}}));

    // The old tab covers 15 of its 30 units in 0.1 s, so it needs about 0.2 s to leave. The new
    // one stays hidden at -30 during that time.
    StepSeconds(0.1f);
    EXPECT_NEAR(X(tabs[0]), 15, 1.0);  // leaving linearly toward +30
    EXPECT_FALSE(Active(tabs[2].movable->gameObject()));
    EXPECT_FLOAT_EQ(X(tabs[2]), -30);

    StepSeconds(0.2f);  // t = 0.3: the old tab is gone, the new one half-way in
    EXPECT_FALSE(Active(tabs[0].anim->gameObject()));
    EXPECT_TRUE(Active(tabs[2].movable->gameObject()));
    EXPECT_NEAR(X(tabs[2]), -15, 1.0);

    // 0.45 s in total, enough for the pause and the slide in to finish.
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(X(tabs[2]), 0);
    // No tween may outlive the switch, or it could go on moving parts that are already in place.
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TabsTest, BackwardSwitchMirrorsTheSlide) {
    Build(3, 0);
    strip->SetValue(2);
    // Longer than the whole animation, so the backward switch starts from a settled strip.
    StepSeconds(0.5f);
    strip->SetValue(0);
    EXPECT_FLOAT_EQ(X(tabs[0]), 30);  // enters from the right
    StepSeconds(0.1f);
    EXPECT_NEAR(X(tabs[2]), -15, 1.0);  // leaves toward the left
    // Again 0.45 s in all, after which the old tab's anim object has been switched off.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(X(tabs[0]), 0);
    EXPECT_FALSE(Active(tabs[2].anim->gameObject()));
}

TEST_F(TabsTest, SettingTheCurrentTabRaisesAgainAndReShowsInstantly) {
    Build(3, 0);
    strip->SetValue(2);
    StepSeconds(0.1f);  // mid-way through the slide
    raised.clear();
    tabs[2].target->calls.clear();
    // At 0.1 s the tab is still waiting, hidden at -30, so the instant form has to show the
    // sliding part and put it at 0 itself.
    strip->SetValue(2);
    EXPECT_EQ(raised, std::vector<int>{2});
    EXPECT_TRUE(Active(tabs[2].movable->gameObject()));
    EXPECT_FLOAT_EQ(X(tabs[2]), 0);
    EXPECT_FALSE(Active(tabs[2].hidden));  // the instant form does set the hidden elements
    // The second flag is false because the tab was already the current one.
    EXPECT_EQ(tabs[2].target->calls, (std::vector<std::pair<bool, bool>>{{true, false}}));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(X(tabs[2]), 0);  // the killed slide does not come back
}

TEST_F(TabsTest, NonZeroInitialValueSlidesInFromTabZero) {
    // The start behaves like a switch from 0 to 1: a forward move, so the tab enters from -30
    // after the pause and is not shown at once.
    Build(3, 1);
    EXPECT_EQ(strip->Value(), 1);
    EXPECT_FALSE(Active(tabs[1].movable->gameObject()));
    EXPECT_FLOAT_EQ(X(tabs[1]), -30);
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(X(tabs[1]), 0);
    // Tab 0 ends up hidden although it was never chosen by the caller.
    EXPECT_FALSE(Active(tabs[0].anim->gameObject()));
}

TEST_F(TabsTest, ButtonClickOfATabSelectsIt) {
    Build(2, 0);
    raised.clear();
    // Invokes the click event directly, without any pointer input. It must lead to the same result
    // as SetValue(1), with the value raised once.
    tabs[1].button->onClick.Invoke();
    EXPECT_EQ(strip->Value(), 1);
    EXPECT_EQ(raised, std::vector<int>{1});
}

}  // namespace
}  // namespace zavik::test
