// The popup registry's open count, its event, the choice between popups of one type, and the
// warning animation's show and hide.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/popups/SmallMessagePopup.h"

namespace zavik {
namespace {

class PopupTest : public test::PlatformFixture {
protected:
    // The count listener is attached before any popup exists, so raised holds each value from the
    // first change on.
    void SetUp() override {
        PlatformFixture::SetUp();
        root = engine::GameObject::CreateUI("Canvas");
        root->AddComponent<engine::Canvas>();
        controller = root->AddComponent<PopupController>();
        counts = controller->ShowCountChanged.Subscribe([this](int count) { raised.push_back(count); });
    }

    // Appends to the controller's list, so popups are listed in the order of the calls, which
    // decides between two of one type. They are children of root and go when it is destroyed.
    SimplePopup* AddPopup(PopupType type, const std::string& name = "Popup") {
        auto* popup = engine::GameObject::CreateUI(name, root->transform())->AddComponent<SimplePopup>();
        popup->PopupType = type;
        controller->Popups.emplace_back(popup);
        return popup;
    }

    engine::GameObject* root = nullptr;
    PopupController* controller = nullptr;
    // The counts in the order they were raised. Comparing the whole list also catches extra or
    // missing events that the final count would hide.
    std::vector<int> raised;
    // Kept as a member so that the subscription is held for as long as the test runs.
    engine::Connection counts;
};

TEST_F(PopupTest, ShowAndHideMoveTheOpenCountAndNeverBelowZero) {
    SimplePopup* shop = AddPopup(PopupType::Shop);
    int shows = 0, hides = 0;
    std::any lastArgs;
    auto onShow = shop->OnShow.Subscribe([&](const std::any& args) {
        ++shows;
        lastArgs = args;
    });
    auto onHide = shop->OnHide.Subscribe([&] { ++hides; });

    controller->ShowPopup(PopupType::Shop, std::any(std::string("args")));
    controller->ShowPopup(PopupType::Shop);  // the same popup twice counts two
    EXPECT_EQ(controller->ShowCount(), 2);
    EXPECT_EQ(shows, 2);
    // The second show passed no arguments, so the listener got an empty value and not the text
    // left over from the first.
    EXPECT_FALSE(lastArgs.has_value());

    controller->HidePopup(PopupType::Shop);
    controller->HidePopup(PopupType::Shop);
    EXPECT_EQ(controller->ShowCount(), 0);
    // Two shows of one popup have to be matched by two hides before the count is back at 0.
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 1, 0}));

    // A hide at zero still raises OnHide, but the count neither moves nor is raised.
    controller->HidePopup(PopupType::Shop);
    EXPECT_EQ(hides, 3);
    EXPECT_EQ(controller->ShowCount(), 0);
    EXPECT_EQ(raised.size(), 4u);

    // The immediate forms count too, without the events.
    controller->ShowImmediatelyPopup(PopupType::Shop);
    // The count moves, while shows and hides below keep their earlier values of 2 and 3. Code that
    // listens only to OnShow and OnHide does not notice the immediate forms.
    EXPECT_EQ(controller->ShowCount(), 1);
    controller->HideImmediatelyPopup(PopupType::Shop);
    EXPECT_EQ(controller->ShowCount(), 0);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 3);
}

TEST_F(PopupTest, SettingTheCountRaisesEvenWhenUnchangedAndIgnoresNegatives) {
    controller->SetShowCount(3);
    controller->SetShowCount(3);
    controller->SetShowCount(-1);
    EXPECT_EQ(controller->ShowCount(), 3);
    // Setting 3 twice is raised twice, while -1 is dropped as a whole: it is neither stored as 0
    // nor raised.
    EXPECT_EQ(raised, (std::vector<int>{3, 3}));
}

TEST_F(PopupTest, HideAllWithTwoOpenOfThirtyListedRaisesTwice) {
    std::vector<SimplePopup*> popups;
    // The index is cast to the type, so each of the thirty popups has a type of its own.
    for (int i = 0; i < 30; ++i) popups.push_back(AddPopup(static_cast<PopupType>(i)));
    // Showing a popup directly also reaches the controller's count, without going through
    // ShowPopup.
    popups[3]->Show(std::any());
    popups[7]->Show(std::any());
    // Removes the 1 and 2 raised by the two shows, so only the events of the hide remain.
    raised.clear();

    controller->HideAllPopupsImmideately();
    EXPECT_EQ(controller->ShowCount(), 0);
    // The 28 closed popups are passed over. Had each one been hidden too, they would have lowered
    // the count or raised further events.
    EXPECT_EQ(raised, (std::vector<int>{1, 0}));
}

TEST_F(PopupTest, TheFirstListedPopupOfATypeWinsAndUnknownTypesDoNothing) {
    SimplePopup* first = AddPopup(PopupType::SmallMessage, "First");
    SimplePopup* second = AddPopup(PopupType::SmallMessage, "Second");
    int secondShows = 0;
    auto onShow = second->OnShow.Subscribe([&](const std::any&) { ++secondShows; });

    EXPECT_EQ(controller->FindPopup(PopupType::SmallMessage), first);
    controller->ShowPopup(PopupType::SmallMessage);
    // Only the first match is shown; the show is not sent to every popup of the type.
    EXPECT_EQ(secondShows, 0);

    controller->ShowPopup(PopupType::NotEnoughCurrencySimple);
    EXPECT_EQ(controller->FindPopup(PopupType::NotEnoughCurrencySimple), nullptr);
    // The one show that found a popup counts. The unknown type left the count alone, so it needs
    // no matching hide.
    EXPECT_EQ(controller->ShowCount(), 1);
}

TEST_F(PopupTest, ASecondControllerDestroysItselfAndTheNextSceneTakesOver) {
    engine::test::LogCapture log;
    engine::GameObject* other = engine::GameObject::CreateUI("Other");
    other->AddComponent<PopupController>();
    // The surplus controller is gone after a frame step; the one that came first stays the
    // instance throughout.
    StepFrames(1);
    EXPECT_TRUE(log.Contains("One PopupController Destroyed"));
    EXPECT_EQ(PopupController::Instance(), controller);

    // Once the scene's controller is gone, a new scene's controller becomes the registry.
    engine::Object::Destroy(root);
    // The old controller must be gone before the next one is added, or the new one would be the
    // surplus one and destroy itself.
    StepFrames(1);
    auto* next = engine::GameObject::CreateUI("Next")->AddComponent<PopupController>();
    EXPECT_EQ(PopupController::Instance(), next);
}

TEST_F(PopupTest, SmallMessageShowsTheMessageOfItsArguments) {
    SimplePopup* popup = AddPopup(PopupType::SmallMessage);
    auto* view = popup->gameObject()->AddComponent<SmallMessagePopup>();
    auto* labelObject = engine::GameObject::CreateUI("Label", popup->transform());
    view->Label = labelObject->AddComponent<engine::Text>();
    // The view has to be bound before the popup is shown. The test never calls it directly: the
    // message reaches the label through the popup.
    view->BindTo(popup);

    controller->ShowPopup(PopupType::SmallMessage, std::any(SmallMessagePopupArgs("Room is full")));
    EXPECT_EQ(view->Label->text(), "Room is full");
}

class WarningAnimTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        popup = AddPopup(PopupType::RateApp);
        anim = popup->gameObject()->AddComponent<WarningPopupAnim>();
        blackout = engine::GameObject::CreateUI("Blackout", popup->transform())->AddComponent<engine::Image>();
        content = engine::GameObject::CreateUI("Content", popup->transform());
        group = content->AddComponent<engine::CanvasGroup>();
        // The parts are wired first and the animation is handed to the popup last, so the popup
        // never holds a half-connected one.
        anim->Blackout = blackout;
        // Rectangle and group sit on the same object: the animation scales the one and fades the
        // other, so the content grows and appears as a unit.
        anim->ContentRect = dynamic_cast<engine::RectTransform*>(content->transform());
        anim->ContentGroup = group;
        popup->PopupAnim = anim;
    }

    SimplePopup* popup = nullptr;
    WarningPopupAnim* anim = nullptr;
    engine::Image* blackout = nullptr;
    engine::GameObject* content = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(WarningAnimTest, ShowFadesAndScalesInOverItsDuration) {
    // Switched off first, so the check after Show proves that the show itself activates the
    // content.
    content->SetActive(false);
    popup->Show(std::any());
    EXPECT_TRUE(content->activeSelf());
    // One frame in, the animation has begun but not ended: the scale lies between its start of 0.8
    // and 1.
    StepFrames(1);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_LT(content->transform()->localScale().x, 1.0f);
    EXPECT_GE(content->transform()->localScale().x, 0.8f);

    // Longer than the whole show, so the end values are exact and not just close.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(content->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(blackout->color().a, 0.77f, 1e-4);
    EXPECT_FLOAT_EQ(blackout->color().r, 0.0f);
}

TEST_F(WarningAnimTest, HideDeactivatesAtItsEndUnlessAShowInterrupts) {
    // Gives a fully shown popup without waiting, so the times below measure the hide alone.
    popup->ShowImmediately();
    popup->Hide();
    // In the middle of the hide: the content stays active until the end, or the fade could not be
    // seen.
    StepSeconds(0.1f);
    EXPECT_TRUE(content->activeSelf());

    // A show during the hide kills it: the content starts again from 0.8 and alpha 0, and the
    // deactivation of the hide never comes.
    popup->Show(std::any());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(content->transform()->localScale().x, 0.8f);
    // Longer than the hide and the new show together need, so a deactivation left over from the
    // hide would have struck by now.
    StepSeconds(0.5f);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_TRUE(blackout->gameObject()->activeSelf());

    popup->Hide();
    StepSeconds(0.25f);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FALSE(blackout->gameObject()->activeSelf());
    // Only the content and the blackout are switched off. The object with the animation stays
    // active, so it can run the next show.
    EXPECT_TRUE(anim->gameObject()->activeSelf());
}

class FromCellAnimTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        popup = AddPopup(PopupType::ProfileOther);
        anim = popup->gameObject()->AddComponent<FromCellPopupAnim>();
        auto make = [&](const char* name) { return engine::GameObject::CreateUI(name, popup->transform()); };
        blackout = make("Blackout")->AddComponent<engine::Image>();
        engine::GameObject* frame = make("Frame");
        container = make("Container")->AddComponent<engine::CanvasGroup>();
        // An object used for its rectangle only: it gives the size and position the frame grows
        // to. The y of 40 makes a missed position visible.
        destination = dynamic_cast<engine::RectTransform*>(make("Destination")->transform());
        destination->SetSizeDelta(engine::Vec2(600, 900));
        destination->SetAnchoredPosition(engine::Vec2(0, 40));
        anim->Blackout = blackout;
        anim->FakeBackgroundRect = dynamic_cast<engine::RectTransform*>(frame->transform());
        anim->FakeBackgroundGroup = frame->AddComponent<engine::CanvasGroup>();
        anim->ContainerGroup = container;
        anim->DestinationRect = destination;
        popup->PopupAnim = anim;
        // The parts start switched off, so an active one later on is the work of the animation.
        for (engine::Component* c :
             {static_cast<engine::Component*>(blackout), static_cast<engine::Component*>(container)})
            c->gameObject()->SetActive(false);
        frame->SetActive(false);
    }
    engine::RectTransform* Frame() const { return anim->FakeBackgroundRect.Get(); }

    SimplePopup* popup = nullptr;
    FromCellPopupAnim* anim = nullptr;
    engine::Image* blackout = nullptr;
    engine::CanvasGroup* container = nullptr;
    engine::RectTransform* destination = nullptr;
};

TEST_F(FromCellAnimTest, ThePopupGrowsOutOfTheTappedCell) {
    auto* cell =
        dynamic_cast<engine::RectTransform*>(engine::GameObject::CreateUI("Cell", root->transform())->transform());
    cell->SetSizeDelta(engine::Vec2(300, 80));
    // Called on the animation itself, because the source cell is an argument of this form.
    anim->Show(cell);
    // The frame takes over the cell's size at once, before any frame step, so the growth starts
    // from the cell.
    EXPECT_EQ(Frame()->sizeDelta(), engine::Vec2(300, 80));
    EXPECT_TRUE(Frame()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(container->alpha, 0.0f);

    // The stages follow each other. At 0.32 seconds the frame has arrived while the container is
    // still fading in; at 0.42 the container is opaque; at 0.62 the frame is off. The frame stays
    // until the container covers it, so no gap shows between them.
    StepSeconds(0.32f);
    EXPECT_NEAR(Frame()->sizeDelta().x, 600.0f, 1e-2);
    EXPECT_NEAR(Frame()->anchoredPosition().y, 40.0f, 1e-2);
    EXPECT_LT(container->alpha, 1.0f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(container->alpha, 1.0f);
    EXPECT_TRUE(Frame()->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(Frame()->gameObject()->activeSelf());

    popup->Hide();
    // Off without any frame step: this popup's hide is immediate, unlike the faded hide of the
    // warning animation.
    EXPECT_FALSE(blackout->gameObject()->activeSelf());
    EXPECT_FALSE(container->gameObject()->activeSelf());
}

TEST_F(FromCellAnimTest, ShowingWithoutASourceChangesNothingButTheCount) {
    // Empty arguments name no cell to grow from, so the animation does not start and the parts
    // stay off. The popup still counts as open and needs its hide like any other.
    popup->Show(std::any());
    EXPECT_EQ(controller->ShowCount(), 1);
    EXPECT_FALSE(blackout->gameObject()->activeSelf());
    EXPECT_FALSE(Frame()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace zavik
