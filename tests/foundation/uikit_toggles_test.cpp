// Switches: the sliding switch owned by code, the looks that follow a standard toggle, and the
// two-state pill pressed by pointer, on the virtual clock.
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/uikit/HorizontalToggle.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "foundation/uikit/ToggleAnimations.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using engine::GameObject;
using engine::Ref;

// Checks three kinds of switch by changing their state and then sampling positions, alphas and
// input flags at chosen moments of the slide. The switch driven by code and the looks bound to a
// standard toggle are wired while their root is inactive, so activation finds the references in
// place; the pill is wired active, but before its first frame. State flips at once in all of them,
// while the visuals follow over about 0.2 s of stepped time. Tests therefore look at 0.1 s for the
// middle and a little beyond 0.2 s for the end.
class TogglesTest : public UikitFixture {};

TEST_F(TogglesTest, SimpleIOSToggleSnapsOnSetAndSlidesOnSwitch) {
    GameObject* root = MakeUI("Switch");
    root->SetActive(false);
    auto* sw = root->AddComponent<SimpleIOSToggle>();
    auto* knob = RectOf(MakeUI("Knob", root->transform()));
    // The odd y of 7 shows later that the switch moves the knob along x only.
    knob->SetAnchoredPosition({0, 7});
    auto* on = MakeUI("On", root->transform())->AddComponent<engine::Image>();
    auto* off = MakeUI("Off", root->transform())->AddComponent<engine::Image>();
    sw->Toggle = Ref<engine::RectTransform>(knob);
    sw->BackOn = Ref<engine::Image>(on);
    sw->BackOff = Ref<engine::Image>(off);
    sw->OffX = -20;
    sw->OnX = 20;
    root->SetActive(true);
    StepFrames(1);
    // Starts on, snapped; the knob keeps its y.
    EXPECT_TRUE(sw->IsOn());
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 20);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().y, 7);
    EXPECT_FLOAT_EQ(on->alpha(), 1);
    EXPECT_FLOAT_EQ(off->alpha(), 0);

    // The values are read with no step in between: setting the state by code places everything in
    // the same call and leaves no sequence running.
    sw->SetIsOn(false);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -20);
    EXPECT_FLOAT_EQ(on->alpha(), 0);
    EXPECT_FLOAT_EQ(off->alpha(), 1);
    EXPECT_FALSE(sw->sequence().IsActive());

    sw->Switch();
    // The new state is reported as soon as the slide starts, not when it ends.
    EXPECT_TRUE(sw->IsOn());
    StepSeconds(0.1f);
    // Half-way in time with the default ease (out-quad): three quarters of the way.
    EXPECT_NEAR(knob->anchoredPosition().x, 10, 0.5);
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so the knob is at -20 + 0.75 * 40 = 10 and
    // the two backgrounds cross-fade to 0.75 and 0.25.
    EXPECT_NEAR(on->alpha(), 0.75, 0.02);
    EXPECT_NEAR(off->alpha(), 0.25, 0.02);
    StepSeconds(0.12f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 20);
    EXPECT_FLOAT_EQ(on->alpha(), 1);
    EXPECT_FLOAT_EQ(off->alpha(), 0);

    // A set during a slide cuts it and snaps.
    sw->Switch();
    StepSeconds(0.05f);
    // The slide was heading for off. If the set did not end it, the next 0.3 s would carry the
    // knob on to -20.
    sw->SetIsOn(true);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 20);
}

// Plain pointers to one toggle, the three looks that follow it and the objects they drive. The rig
// frees nothing, so it must not be used after its scene objects are gone.
struct LookRig {
    engine::Toggle* toggle;
    IOSToggleAnimation* ios;
    SimpleToggleAnimation* simple;
    GroupToggleAnimation* group;
    engine::RectTransform* knob;
    engine::Image* foreground;
    engine::Text* label;
    engine::CanvasGroup* canvasGroup;
};

// Builds one toggle with all three looks listening to it, so that a single value change can be
// compared across them. The toggle's value is set without a notice before any look exists, and the
// root becomes active last; the looks therefore take the initial value when they start, not from a
// change event. Callers must step a frame before they read the looks.
LookRig BuildLooks(bool initiallyOn) {
    GameObject* root = MakeUI("Toggle");
    root->SetActive(false);
    LookRig rig{};
    rig.toggle = root->AddComponent<engine::Toggle>();
    rig.toggle->SetIsOnWithoutNotify(initiallyOn);
    rig.ios = root->AddComponent<IOSToggleAnimation>();
    rig.knob = RectOf(MakeUI("Knob", root->transform()));
    rig.ios->Toggle = Ref<engine::Toggle>(rig.toggle);
    rig.ios->ToggleRect = Ref<engine::RectTransform>(rig.knob);
    rig.ios->OffX = -30;
    rig.ios->OnX = 30;
    rig.simple = root->AddComponent<SimpleToggleAnimation>();
    rig.foreground = MakeUI("Fore", root->transform())->AddComponent<engine::Image>();
    rig.label = MakeUI("Label", root->transform())->AddComponent<engine::Text>();
    rig.simple->Toggle = Ref<engine::Toggle>(rig.toggle);
    rig.simple->Foreground = Ref<engine::Image>(rig.foreground);
    rig.simple->Text = Ref<engine::Text>(rig.label);
    rig.group = root->AddComponent<GroupToggleAnimation>();
    rig.canvasGroup = MakeUI("Group", root->transform())->AddComponent<engine::CanvasGroup>();
    rig.group->Toggle = Ref<engine::Toggle>(rig.toggle);
    rig.group->Foreground = Ref<engine::CanvasGroup>(rig.canvasGroup);
    root->SetActive(true);
    return rig;
}

TEST_F(TogglesTest, LooksSnapWhenTheyStartAndAnimateOnValueChange) {
    LookRig rig = BuildLooks(false);
    StepFrames(1);
    // The label's off colour is a grey of 50 out of 255, about 0.196. Only its colour channels
    // move between off and on; its alpha stays at 1.
    const float grey = 50.f / 255.f;
    EXPECT_FLOAT_EQ(rig.knob->anchoredPosition().x, -30);
    EXPECT_FLOAT_EQ(rig.foreground->alpha(), 0);
    EXPECT_NEAR(rig.label->color().r, grey, 1e-6);
    EXPECT_FLOAT_EQ(rig.label->color().a, 1);
    EXPECT_FLOAT_EQ(rig.canvasGroup->alpha, 0);

    rig.toggle->SetIsOn(true);
    StepSeconds(0.1f);
    // Only strictly-between is asked here, so this test does not fix the easing, just that the
    // looks do not jump.
    EXPECT_GT(rig.knob->anchoredPosition().x, -30);
    EXPECT_LT(rig.knob->anchoredPosition().x, 30);
    EXPECT_GT(rig.canvasGroup->alpha, 0);
    EXPECT_LT(rig.canvasGroup->alpha, 1);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(rig.knob->anchoredPosition().x, 30);
    EXPECT_FLOAT_EQ(rig.foreground->alpha(), 1);
    EXPECT_FLOAT_EQ(rig.label->color().r, 1);
    EXPECT_FLOAT_EQ(rig.canvasGroup->alpha, 1);

    rig.toggle->SetIsOn(false);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(rig.knob->anchoredPosition().x, -30);
    EXPECT_NEAR(rig.label->color().g, grey, 1e-6);
    EXPECT_FLOAT_EQ(rig.canvasGroup->alpha, 0);
}

// Stops two of the three looks in mid-slide and leaves the third running as a control. That the
// third reaches its off value proves that the toggle's change did arrive and that time did pass,
// so the frozen values of the others come from HideImmediately.
TEST_F(TogglesTest, HideImmediatelyLeavesTheLookHalfWay) {
    LookRig rig = BuildLooks(true);
    StepFrames(1);
    rig.toggle->SetIsOn(false);
    StepSeconds(0.1f);
    rig.ios->HideImmediately();
    rig.group->HideImmediately();
    // Read after the stop, so these are the values the looks were left with; a look that snapped
    // to an end would fail the range checks below.
    const float knobX = rig.knob->anchoredPosition().x;
    const float alpha = rig.canvasGroup->alpha;
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(rig.knob->anchoredPosition().x, knobX);
    EXPECT_FLOAT_EQ(rig.canvasGroup->alpha, alpha);
    EXPECT_GT(knobX, -30);
    EXPECT_LT(knobX, 30);
    // The simple look was not stopped and ended off.
    EXPECT_FLOAT_EQ(rig.foreground->alpha(), 0);
    // Prepare snaps to the toggle's value.
    rig.ios->Prepare();
    EXPECT_FLOAT_EQ(rig.knob->anchoredPosition().x, -30);
}

// Puts the pill's objects by hand into the look of state 1: knob at -44 and 88 wide, first image
// and group visible, second image and group transparent and closed to input. The tests rely on
// this start, because the pill reports isOn as true until the first release.
class HorizontalToggleTest : public UikitFixture {
protected:
    void SetUp() override {
        UikitFixture::SetUp();
        GameObject* root = MakeUI("Pill");
        pill = root->AddComponent<HorizontalToggle>();
        knob = RectOf(MakeUI("Knob", root->transform()));
        knob->SetAnchoredPosition({-44, 0});
        knob->SetSizeDelta({88, 56});
        image1 = MakeUI("Image1", root->transform())->AddComponent<engine::Image>();
        image2 = MakeUI("Image2", root->transform())->AddComponent<engine::Image>();
        image2->SetAlpha(0);
        group1 = MakeUI("Group1", root->transform())->AddComponent<engine::CanvasGroup>();
        group2 = MakeUI("Group2", root->transform())->AddComponent<engine::CanvasGroup>();
        group2->alpha = 0;
        // A transparent group can still take input, so the hidden one is closed by these flags as
        // well as by its alpha.
        group2->interactable = group2->blocksRaycasts = false;
        pill->Toggle = Ref<engine::RectTransform>(knob);
        pill->ToggleImage1 = Ref<engine::Image>(image1);
        pill->ToggleImage2 = Ref<engine::Image>(image2);
        pill->ToggleGroup1 = Ref<engine::CanvasGroup>(group1);
        pill->ToggleGroup2 = Ref<engine::CanvasGroup>(group2);
        StepFrames(1);
    }

    HorizontalToggle* pill = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::Image *image1 = nullptr, *image2 = nullptr;
    engine::CanvasGroup *group1 = nullptr, *group2 = nullptr;
    engine::PointerEventData e;
};

TEST_F(HorizontalToggleTest, PressStretchesAndReleaseGoesToTheOtherState) {
    // A press alone changes no state: it draws the knob to the middle, x = 0, and widens it from
    // 88 to 172 while the height stays.
    pill->OnPointerDown(e);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(knob->sizeDelta().x, 172);
    EXPECT_FLOAT_EQ(knob->sizeDelta().y, 56);

    pill->OnPointerUp(e);
    // The state flips on release, before the slide has moved anything.
    EXPECT_FALSE(pill->isOn());
    // Neither content group takes input during the slide.
    EXPECT_FALSE(group1->interactable);
    EXPECT_FALSE(group2->interactable);
    EXPECT_FALSE(group1->blocksRaycasts);
    StepSeconds(0.1f);
    // In-out cubic: exactly half-way at half the time.
    EXPECT_NEAR(knob->anchoredPosition().x, 22, 0.6);
    // Half-way from the stretched width of 172 back to 88 is 130; x likewise goes from 0 to 44 and
    // passes 22.
    EXPECT_NEAR(knob->sizeDelta().x, 130, 2.5);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 44);
    EXPECT_FLOAT_EQ(knob->sizeDelta().x, 88);
    EXPECT_FLOAT_EQ(image1->alpha(), 0);
    EXPECT_FLOAT_EQ(image2->alpha(), 1);
    EXPECT_FLOAT_EQ(group1->alpha, 0);
    EXPECT_FLOAT_EQ(group2->alpha, 1);
    // Input comes back at the end of the slide, and only to the group of the new state.
    EXPECT_TRUE(group2->interactable);
    EXPECT_TRUE(group2->blocksRaycasts);
    EXPECT_FALSE(group1->interactable);

    // The next press and release go back to state 1.
    pill->OnPointerDown(e);
    // Press and release fall in the same instant here, so the stretch gets no time to play; the
    // release must still flip the state and bring the knob all the way from 44 to -44.
    pill->OnPointerUp(e);
    EXPECT_TRUE(pill->isOn());
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -44);
    EXPECT_FLOAT_EQ(image1->alpha(), 1);
    EXPECT_TRUE(group1->interactable);
    EXPECT_FALSE(group2->interactable);
}

TEST_F(HorizontalToggleTest, QuickReleaseCutsThePressFromWhereTheKnobIs) {
    pill->OnPointerDown(e);
    // Short enough that the stretch is still under way, so the knob is somewhere between its place
    // in state 1 and the middle.
    StepSeconds(0.05f);
    const float xAtRelease = knob->anchoredPosition().x;
    EXPECT_GT(xAtRelease, -44);
    EXPECT_LT(xAtRelease, 0);
    pill->OnPointerUp(e);
    StepFrames(1);
    // The state slide starts from the knob's place, not from a state position.
    EXPECT_GT(knob->anchoredPosition().x, xAtRelease - 0.001f);
    // One frame into an in-out cubic slide the knob has barely moved. A value near -44 would mean
    // a restart from state 1, and one of 0 or more a jump ahead.
    EXPECT_LT(knob->anchoredPosition().x, 0);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 44);
    EXPECT_FLOAT_EQ(knob->sizeDelta().x, 88);
}

TEST_F(HorizontalToggleTest, SetupBuildsAPausedSlideThatNothingPlays) {
    pill->Shift = 40;
    // Setup applies the new Shift at once: the knob stands at minus Shift, in the look of state 1.
    pill->Setup();
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -40);
    EXPECT_FLOAT_EQ(image1->alpha(), 1);
    EXPECT_FLOAT_EQ(image2->alpha(), 0);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -40);
    // Active but not playing: the sequence exists and waits, which is why half a second of
    // stepping leaves the knob where Setup put it.
    EXPECT_TRUE(pill->sequence().IsActive());
    EXPECT_FALSE(pill->sequence().IsPlaying());
}

}  // namespace
}  // namespace zavik::test
