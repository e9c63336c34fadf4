// Small animated widgets on the virtual clock: button lock, double tap, scroll helpers, row
// fading, pulses, spinner, copied note, backdrop blur values and the sampled Bezier curve.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/tween/Animation.h"
#include "engine/tween/AnimationClip.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TranslucentImage.h"
#include "foundation/debug/RectTestAnim.h"
#include "foundation/popups/BlurHelper.h"
#include "foundation/services/GameQuality.h"
#include "foundation/uikit/AlphaPulseAnim.h"
#include "foundation/uikit/AlphaPulseText.h"
#include "foundation/uikit/ButtonLocker.h"
#include "foundation/uikit/CopiedLabelAnimation.h"
#include "foundation/uikit/DoubleTouch.h"
#include "foundation/uikit/HideScrollbar.h"
#include "foundation/uikit/ListItemAlpha.h"
#include "foundation/uikit/RotationAnim.h"
#include "foundation/uikit/SampledBezierCurve.h"
#include "foundation/uikit/ScrollBgAlpha.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using engine::GameObject;
using engine::Ref;

// Exercises small widgets one at a time: each test builds its objects, steps a frame so that the
// components can start, triggers the behaviour and samples the result at moments chosen on both
// sides of a time limit. Since the clock moves only through StepFrames and StepSeconds, those
// moments are exact to the frame. The sampled curve needs no scene and is tested without the
// fixture, against the exact cubic from RectTestAnim. That same class is later played as a clip on
// a real object.
class WidgetsTest : public UikitFixture {};

TEST_F(WidgetsTest, ButtonLockerRefusesASecondClickUntilItsTimeOrAReEnable) {
    GameObject* object = MakeUI("Submit");
    auto* button = object->AddComponent<engine::Button>();
    auto* locker = object->AddComponent<ButtonLocker>();
    int clicks = 0;
    auto counted = button->onClick.Subscribe([&] { ++clicks; });
    StepFrames(1);
    EXPECT_EQ(locker->Button.Get(), button);  // its own object's button
    button->onClick.Invoke();
    EXPECT_FALSE(button->interactable());
    // The lock lasts about 1.5 s: it still holds at 1.4 s and is gone at 1.55 s.
    StepSeconds(1.4f);
    EXPECT_FALSE(button->interactable());
    StepSeconds(0.15f);
    EXPECT_TRUE(button->interactable());

    button->onClick.Invoke();
    StepSeconds(0.5f);
    // Switching the object off and on frees the button at once, about a second before the lock
    // would have run out.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(button->interactable());
    // The cancelled release does not come back to undo a later lock.
    button->onClick.Invoke();
    // The first lock's release was due 1.0 s after this click, since 0.5 of its 1.5 s had passed.
    // At 1.2 s that moment is over and the new lock's own end is still ahead, so a locked button
    // proves that the old release was dropped.
    StepSeconds(1.2f);
    EXPECT_FALSE(button->interactable());
}

TEST_F(WidgetsTest, DoubleTouchPairsTwoClicksAndNotAThird) {
    GameObject* object = MakeUI("Card");
    auto* touch = object->AddComponent<DoubleTouch>();
    int doubles = 0, taps = 0;
    auto d = touch->OnDoubleTouch.Subscribe([&] { ++doubles; });
    auto t = touch->OnTouch.Subscribe([&] { ++taps; });
    touch->OnClick();  // at time 0: the first click of the run never pairs
    EXPECT_EQ(doubles, 0);
    StepSeconds(0.1f);
    // Pairs with the click 0.1 s earlier. A finished pair is used up: the click at 0.2 s opens a
    // new pair instead of joining the one at 0.1 s, and the click at 0.3 s closes it. Three quick
    // clicks thus give one double, four give two.
    touch->OnClick();
    EXPECT_EQ(doubles, 1);
    StepSeconds(0.1f);
    touch->OnClick();
    EXPECT_EQ(doubles, 1);
    StepSeconds(0.1f);
    touch->OnClick();
    EXPECT_EQ(doubles, 2);

    engine::PointerEventData e;
    touch->OnPointerDown(e);
    // A press held for 0.1 s counts as a tap and one held for 0.2 s does not, so the limit lies
    // between the two.
    StepSeconds(0.1f);
    touch->OnPointerUp(e);
    EXPECT_EQ(taps, 1);
    touch->OnPointerDown(e);
    StepSeconds(0.2f);
    touch->OnPointerUp(e);
    EXPECT_EQ(taps, 1);
}

TEST_F(WidgetsTest, HideScrollbarShowsWhileDraggedAndFadesOneSecondAfter) {
    GameObject* object = MakeUI("Bar");
    auto* handle = object->AddComponent<engine::Image>();
    handle->SetAlpha(0);
    auto* hide = object->AddComponent<HideScrollbar>();
    hide->Handle = Ref<engine::Image>(handle);
    hide->DragStarted();
    // The handle rises to 0.75, not to full alpha, and stays there for as long as the drag lasts.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(handle->alpha(), 0.75f);
    hide->DragEnded();
    // The second of waiting counts from the end of the drag. At 0.95 s nothing has changed, at 1.1
    // s the fade is under way, and by 1.35 s it is over.
    StepSeconds(0.95f);
    EXPECT_FLOAT_EQ(handle->alpha(), 0.75f);
    StepSeconds(0.15f);
    EXPECT_LT(handle->alpha(), 0.75f);
    EXPECT_GT(handle->alpha(), 0.f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(handle->alpha(), 0);
}

TEST_F(WidgetsTest, ScrollBgAlphaClimbsWhileScrollingFast) {
    GameObject* object = MakeUI("List");
    auto* list = object->AddComponent<engine::ScrollRect>();
    list->inertia = false;
    auto* image = object->AddComponent<engine::Image>();
    auto* bg = object->AddComponent<ScrollBgAlpha>();
    bg->ScrollRect = Ref<engine::ScrollRect>(list);
    bg->Image = Ref<engine::Image>(image);
    StepFrames(1);
    EXPECT_FLOAT_EQ(image->alpha(), 0.33f);
    float elapsed = 0;
    while (image->alpha() < 1) {
        // The speed is set again before each frame so that the list counts as scrolling fast for
        // the whole climb.
        list->SetVelocity({0, -900});
        StepFrames(1);
        elapsed += 1.f / 60;
        // Ends the test if the alpha stops short of 1; without this the loop would never finish.
        ASSERT_LT(elapsed, 3);
    }
    // From 0.33 to 1 is 0.67, which at 0.5 per second takes 1.34 s.
    EXPECT_NEAR(elapsed, 1.34, 0.02);
    // A slow scroll counts as rest: the alpha falls at the same rate, 1 - 0.5 * 0.5 = 0.75.
    list->SetVelocity({0, 100});
    StepSeconds(0.5f);
    EXPECT_NEAR(image->alpha(), 0.75, 0.02);
}

TEST_F(WidgetsTest, ListItemAlphaFadesOverOneRowAboveTheLine) {
    GameObject* line = MakeUI("TopLine");
    line->transform()->SetPosition({0, 500, 0});
    GameObject* rowObject = MakeUI("Row");
    auto* row = RectOf(rowObject);
    row->SetSizeDelta({300, 100});
    auto* group = rowObject->AddComponent<engine::CanvasGroup>();
    auto* fade = rowObject->AddComponent<ListItemAlpha>();
    fade->CanvasGroup = Ref<engine::CanvasGroup>(group);
    fade->TopLine = Ref<engine::RectTransform>(RectOf(line));
    fade->ThisRect = Ref<engine::RectTransform>(row);
    // limit = 500 + 50; the row's top = its y + 50.
    const std::pair<float, float> cases[] = {{450, 1}, {500, 1}, {550, 0.5f}, {580, 0.2f}, {600, 0}, {900, 0}};
    // Alpha is 1 minus the part of the row's height above the limit, held between 0 and 1. At y =
    // 580 the top is 630, 80 above the limit of 550, and with a height of 100 that leaves 0.2. At
    // y = 500 the top just touches the limit and the row is still opaque; 450 and 900 check the
    // two clamped ends.
    for (auto [y, alpha] : cases) {
        row->SetPosition({0, y, 0});
        StepFrames(1);
        EXPECT_NEAR(group->alpha, alpha, 1e-4) << "row at " << y;
    }
}

TEST_F(WidgetsTest, CopiedLabelFadesOutAndHidesItselfEachTimeItShows) {
    GameObject* object = MakeUI("Copied");
    object->SetActive(false);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* anim = object->AddComponent<CopiedLabelAnimation>();
    anim->Group = Ref<engine::CanvasGroup>(group);
    // The second round shows that the note can be used again: it must restore the alpha that the
    // first round left at 0 and start a fresh fade.
    for (int round = 0; round < 2; ++round) {
        object->SetActive(true);
        // Checked before any frame is stepped, so the note is fully visible from the moment it is
        // activated.
        EXPECT_FLOAT_EQ(group->alpha, 1);
        StepSeconds(0.5f);
        EXPECT_NEAR(group->alpha, 0.5, 0.02);  // in-out cubic: half at half time
        StepSeconds(0.55f);
        EXPECT_FLOAT_EQ(group->alpha, 0);
        EXPECT_FALSE(object->activeSelf());
    }
}

TEST_F(WidgetsTest, AlphaPulseTextPulsesShakesAndStopsBackAtItsPlace) {
    GameObject* object = MakeUI("Hint");
    auto* rect = RectOf(object);
    rect->SetAnchoredPosition({40, 0});
    auto* text = object->AddComponent<engine::Text>();
    auto* pulse = object->AddComponent<AlphaPulseText>();
    pulse->Text = Ref<engine::Text>(text);
    pulse->Rect = Ref<engine::RectTransform>(rect);
    pulse->Duration = 0.5f;
    pulse->DistSpeed = 0.1f;  // whole frames of 1/60 s per swing
    StepFrames(1);
    // The place of rest is taken from the rect when the widget starts, so the rect has to be
    // positioned before that first frame. The shake swings around this value and returns to it.
    EXPECT_FLOAT_EQ(pulse->StartX, 40);

    pulse->Play();
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    StepSeconds(0.5f);
    EXPECT_NEAR(text->alpha(), 0.4, 0.01);
    StepSeconds(0.5f);
    EXPECT_NEAR(text->alpha(), 1, 0.01);  // back and forth for ever

    pulse->PlayDistorsion();
    // The first swing goes 15 to the right of 40 and the second 15 to the left. Four more swings
    // follow, the last of which ends at 40 again, and the extra 0.05 s makes sure that it has
    // finished.
    StepSeconds(0.1f);
    EXPECT_NEAR(rect->anchoredPosition().x, 55, 0.01);
    StepSeconds(0.1f);
    EXPECT_NEAR(rect->anchoredPosition().x, 25, 0.01);
    StepSeconds(0.1f * 4 + 0.05f);
    EXPECT_NEAR(rect->anchoredPosition().x, 40, 0.01);

    pulse->PlayDistorsion();
    StepSeconds(0.1f);
    // Stop comes at the far end of a swing, with the rect at 55. It must put the rect and the
    // alpha back in the same call, and neither the pulse nor the shake may move them afterwards.
    pulse->Stop();
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40);
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40);
}

TEST_F(WidgetsTest, LoopingWidgetsPauseWhileInactiveAndResume) {
    GameObject* object = MakeUI("Spinner");
    auto* rect = RectOf(object);
    rect->SetLocalRotation({0, 0, 90});
    auto* spin = object->AddComponent<RotationAnim>();
    spin->Rect = Ref<engine::RectTransform>(rect);
    spin->Duration = 1;
    auto* image = object->AddComponent<engine::Image>();
    auto* blink = object->AddComponent<AlphaPulseAnim>();
    blink->Image = Ref<engine::Image>(image);
    blink->Duration = 1;
    StepFrames(1);
    StepSeconds(0.25f);
    // Clockwise lowers z, so 90 goes to about 0. At one turn per second a frame is worth 6
    // degrees, and the tolerance of 8 allows for one frame more or less.
    EXPECT_NEAR(rect->localRotation().z, 0, 8);  // a quarter turn clockwise from 90
    const float angle = rect->localRotation().z;
    const float alpha = image->alpha();
    object->SetActive(false);
    // If the spinner ran on while inactive, this half second would turn it by 180 degrees.
    StepSeconds(0.5f);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(rect->localRotation().z, angle);
    EXPECT_FLOAT_EQ(image->alpha(), alpha);
    // The check below adds 720 before fmod because fmod keeps the sign of its argument; a negative
    // angle would otherwise not compare equal to the same direction given as a positive one.
    StepSeconds(1.0f);
    // A full turn later the spinner is where it was.
    EXPECT_NEAR(std::fmod(rect->localRotation().z + 720, 360.f), std::fmod(angle + 720, 360.f), 2);
    EXPECT_TRUE(spin->sequence().IsActive());
}

TEST_F(WidgetsTest, BlurHelperPassesTheDrivenValuesOn) {
    GameObject* root = MakeUI("Backdrop");
    root->SetActive(false);
    GameObject* blurObject = MakeUI("Blur", root->transform());
    auto* blurImage = blurObject->AddComponent<engine::TranslucentImage>();
    auto* source = root->AddComponent<engine::TranslucentImageSource>();
    GameObject* blackoutObject = MakeUI("Blackout", root->transform());
    auto* blackout = blackoutObject->AddComponent<engine::Image>();
    auto* helper = root->AddComponent<BlurHelper>();
    helper->BlurSource = Ref<engine::TranslucentImageSource>(source);
    helper->BlurGO = Ref<GameObject>(blurObject);
    helper->BlackoutImage = Ref<engine::Image>(blackout);
    root->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(blackoutObject->activeSelf());

    struct Case {
        float iteration;
        int strength;
        bool blurShown;
    };
    // Strength is four times the iteration value: 0.5 gives 2, 0.75 gives 3 and 1 gives 4. At 0
    // the blur object is switched off altogether. That case comes last, so the checks after the
    // loop run with an iteration value of 0.
    for (Case c : {Case{0.5f, 2, true}, Case{1, 4, true}, Case{0.75f, 3, true}, Case{0, 0, false}}) {
        helper->IterationValue = c.iteration;
        StepFrames(1);
        EXPECT_EQ(source->BlurConfig->Strength, c.strength) << c.iteration;
        EXPECT_EQ(blurObject->activeSelf(), c.blurShown) << c.iteration;
    }
    helper->BlackoutValue = 0.3f;
    helper->BlurAlphaMultiplier = 1.5f;
    StepFrames(1);
    // The blur image's alpha is written even while its object is inactive. The expected 0.9 is
    // twice 0.3 * 1.5.
    EXPECT_NEAR(blurImage->alpha(), 0.9, 1e-5);

    // Without the blur the blackout carries the value.
    helper->_blurEnabled = false;
    // The flag alone changes nothing until this call applies it to the blur object and its source.
    helper->QualityChanged(0);
    EXPECT_FALSE(blurObject->activeSelf());
    EXPECT_FALSE(source->enabled());
    helper->BlackoutValue = 0.6f;
    StepFrames(1);
    EXPECT_TRUE(blackoutObject->activeSelf());
    EXPECT_FLOAT_EQ(blackout->alpha(), 0.6f);
    // A blackout of 0 deactivates the object instead of leaving a fully transparent image in the
    // scene.
    helper->BlackoutValue = 0;
    StepFrames(1);
    EXPECT_FALSE(blackoutObject->activeSelf());

    // Destroyed, it no longer listens to the quality level.
    const size_t listening = GameQuality::QualityChanged().SubscriberCount();
    // The count is read only after another frame, when the destruction has been carried out. It
    // must drop by exactly one, and the Invoke that follows would reach a dead helper if its
    // subscription were still there.
    GameObject::Destroy(root);
    StepFrames(1);
    EXPECT_EQ(GameQuality::QualityChanged().SubscriberCount(), listening - 1);
    GameQuality::QualityChanged().Invoke(1);
}

TEST(SampledBezierCurveTest, SamplesTheCurveAndReadsItBack) {
    // The straight line: the curve reads back its own argument.
    SampledBezierCurve line(2);
    // With control points at one and two thirds on both axes, x(t) and y(t) are both simply t, so
    // the nine samples must be 0.1 to 0.9.
    line.SetCurve(0, 1.f / 3, 1.f / 3, 2.f / 3, 2.f / 3);
    // The 19 floats are one type marker at index 0 followed by nine x, y pairs: x of sample i at 1
    // + 2i, y at 2 + 2i.
    ASSERT_EQ(line.curves.size(), 19u);
    EXPECT_EQ(line.curves[0], SampledBezierCurve::BEZIER);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(line.curves[1 + 2 * i], 0.1 * (i + 1), 1e-5);
        EXPECT_NEAR(line.curves[2 + 2 * i], 0.1 * (i + 1), 1e-5);
    }
    // 0.05 lies before the first sample and 0.95 after the last, so these values also test the
    // stretches joined to the fixed ends 0 and 1. An argument above 1 reads as the end value.
    for (float p : {0.f, 0.05f, 0.33f, 0.95f, 1.f}) EXPECT_NEAR(line.GetCurvePercent(0, p), p, 1e-5);
    EXPECT_NEAR(line.GetCurvePercent(0, 7), 1, 1e-6);

    // The test bed's curve: the samples are the exact curve points at t = 0.1 to 0.9.
    SampledBezierCurve curve(2);
    curve.SetCurve(0, 0.076f, 0.4f, 0.151f, 0.8f);
    for (int i = 0; i < 9; ++i) {
        const float t = 0.1f * (i + 1);
        EXPECT_NEAR(curve.curves[1 + 2 * i], RectTestAnim::X(t, 0, 0.076f, 0.151f, 1), 1e-5);
        EXPECT_NEAR(curve.curves[2 + 2 * i], RectTestAnim::X(t, 0, 0.4f, 0.8f, 1), 1e-5);
    }
    const engine::Vec2 mid = RectTestAnim::CubicV(0.5f, {0, 0}, {0.076f, 0.4f}, {0.151f, 0.8f}, {1, 1});
    EXPECT_NEAR(mid.x, RectTestAnim::X(0.5f, 0, 0.076f, 0.151f, 1), 1e-6);
    EXPECT_NEAR(mid.y, RectTestAnim::X(0.5f, 0, 0.4f, 0.8f, 1), 1e-6);
    // At t = 0.5 the point is x = 0.210 and y = 0.575. This is also the fifth sample, so reading
    // the curve at that x should give nearly the same y.
    EXPECT_NEAR(curve.GetCurvePercent(0, mid.x), mid.y, 0.01);
}

TEST_F(WidgetsTest, PlayEngineAnimMovesTheLocalYAlongMyClip) {
    GameObject* object = MakeUI("Test");
    auto* test = object->AddComponent<RectTestAnim>();
    test->Duration = 2;
    StepFrames(1);
    test->PlayEngineAnim();
    auto* animation = object->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->GetClip("my clip"), nullptr);
    EXPECT_FLOAT_EQ(animation->GetClip("my clip")->length(), 2);
    // The clip's first value is applied by the call itself, before any frame.
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 0);

    // The Hermite curve with both tangents 1 over two seconds: y(t) = 100 h01(s) + 2 (h10(s) + h11(s)).
    const struct {
        float at;
        float y;
    } expected[] = {{0.5f, 15.8125f}, {1.0f, 50.0f}, {2.0f, 100.0f}};
    float now = 0;
    for (const auto& e : expected) {
        // A step of 0.125 s is exact in binary, so the divisions give whole numbers, 4, 4 and 8
        // frames, and the cast cuts nothing off. For the first stop s = 0.5 / 2 = 0.25, which
        // gives 15.625 + 0.1875 = 15.8125.
        StepFrames(static_cast<int>((e.at - now) / 0.125f), 0.125f);
        now = e.at;
        EXPECT_NEAR(object->transform()->localPosition().y, e.y, 1e-3) << "at " << e.at << " s";
    }
    EXPECT_FALSE(animation->isPlaying());
    StepFrames(4, 0.125f);
    EXPECT_NEAR(object->transform()->localPosition().y, 100, 1e-3) << "holds the end";

    // Playing it again starts from the beginning, on the same component.
    test->PlayEngineAnim();
    // A second play must reuse the component and the clip of the first; otherwise each play would
    // leave another one on the object.
    EXPECT_EQ(object->GetComponents<engine::Animation>().size(), 1u);
    EXPECT_EQ(animation->GetClipCount(), 1);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 0);
}

}  // namespace
}  // namespace zavik::test
