// The roads between menu and table: the moments at which the table is initialised and reset,
// what a road cut short leaves undone, and the state each road leaves the screen in.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/core/LogCapture.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/uikit/SimpleTabs.h"
#include "menu/StartGameAnim.h"

namespace zavik::test {
namespace {

using TransitionsTest = MenuSceneFixture;

// Starts the animated roads between menu and table, steps the clock to chosen moments, and checks
// the recorded table calls and the state of the screen. Roads into the game start at
// MenuAnimations, the road back at ITableExit, and both work on the same scene objects, so
// starting one while another runs has to stop the first. Tests note the time before a road starts
// and step to times relative to it. Where a test runs several roads in a row, it waits for each to
// end and clears the recorded calls if it counts them.
struct Moment {
    const char* road;
    std::function<void(MenuAnimations&)> start;
    const char* call;
    double at;
};

TEST_F(TransitionsTest, EachRoadCallsTheTableAtItsMoment) {
    // RestartGame has two rows because it makes two calls, both at 1.2 seconds; their order is the
    // subject of the next test.
    const Moment moments[] = {
        {"StartSingleGame", [](MenuAnimations& m) { m.StartSingleGame(); }, "StartInitialization", 1.1333},
        {"StartRatingGame", [](MenuAnimations& m) { m.StartRatingGame(); }, "StartInitialization", 1.1333},
        {"CreateRoom", [](MenuAnimations& m) { m.CreateRoom(); }, "StartInitialization", 0.5},
        {"JoinRoom", [](MenuAnimations& m) { m.JoinRoom(); }, "StartInitialization", 0.5},
        {"ForceFromMainMenu", [](MenuAnimations& m) { m.ForceFromMainMenu(); }, "StartInitialization", 0.6},
        {"RestartGame", [](MenuAnimations& m) { m.RestartGame(); }, "StartInitialization", 1.2},
        {"RestartGame", [](MenuAnimations& m) { m.RestartGame(); }, "LeftCallback", 1.2},
        {"ForceFromGame", [](MenuAnimations& m) { m.ForceFromGame(); }, "StartInitialization", 1.2},
        {"BackToMainMenu", [](MenuAnimations&) { ITableExit::Current()->BackToMainMenu(false); }, "LeftCallback", 0.5},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::string(moment.road) + " " + moment.call);
        table->calls.clear();
        const double start = Now();
        moment.start(*MenuAnimations::Instance());
        // Brackets the call from both sides: for a moment of 0.5 there must be none at 0.48 and
        // exactly one a frame after 0.5.
        StepUntil(start, moment.at - 0.02);
        EXPECT_EQ(table->Count(moment.call), 0) << "too early";
        StepUntil(start, moment.at + kFrame);
        // Asserted and not just expected, because TimeOf below needs a recorded call.
        ASSERT_EQ(table->Count(moment.call), 1);
        EXPECT_GE(table->TimeOf(moment.call) - start, moment.at - 1e-4);
        // Running on to three seconds reveals a second call and lets the road finish before the
        // next row starts.
        StepUntil(start, 3.0);
        EXPECT_EQ(table->Count(moment.call), 1) << "called again";
    }
}

TEST_F(TransitionsTest, ARestartResetsTheOldGameBeforeInitialisingTheNext) {
    MenuAnimations::Instance()->RestartGame();
    StepSeconds(2.5f);
    // Both calls are due at the same moment, so the recorded order is what shows that the old game
    // is reset first.
    EXPECT_EQ(table->Names(), (std::vector<std::string>{"LeftCallback", "StartInitialization"}));
}

TEST_F(TransitionsTest, TheWayBackAsksForTheRatePromptWhenItEnds) {
    GamePreferences* preferences = Managers::Preferences();
    // With these values the way back counts one showing of the prompt, which makes the counter a
    // sign that it was asked for.
    preferences->SetRatingGameCounter(10);
    preferences->SetLastRatingGameResult(1);
    preferences->SetRateAppShowCounter(0);

    const double start = Now();
    ITableExit::Current()->BackToMainMenu(true);
    // The way back lasts 1.3 seconds; just before that the counter is untouched and the blackout
    // is still on.
    StepUntil(start, 1.28);
    EXPECT_EQ(preferences->RateAppShowCounter(), 0);
    EXPECT_TRUE(Blackout()->gameObject()->activeSelf());
    StepUntil(start, 1.3 + kFrame);
    EXPECT_EQ(preferences->RateAppShowCounter(), 1);
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
    // The colour is cleared along with the object, so the blackout does not come back dark when it
    // is next switched on.
    EXPECT_EQ(Blackout()->color().a, 0.0f);
}

TEST_F(TransitionsTest, TheCreateRoomBlackoutStaysOnUntilTwoAndAHalfSeconds) {
    engine::GameObject* blackout = Named("CreateRoomBlackout");
    const double start = Now();
    MenuAnimations::Instance()->CreateRoom();
    // At this time the image is already fully transparent but its object is still active: fading
    // and switching off are separate steps, at 1.8 and 2.5 seconds.
    StepUntil(start, 1.9);
    EXPECT_TRUE(blackout->activeSelf());
    EXPECT_NEAR(blackout->GetComponent<engine::Image>()->color().a, 0.0f, 1e-4) << "its fade ends at 1.8 s";
    StepUntil(start, 2.48);
    EXPECT_TRUE(blackout->activeSelf());
    StepUntil(start, 2.5 + kFrame);
    EXPECT_FALSE(blackout->activeSelf());
}

TEST_F(TransitionsTest, ARoadCutShortBeforeItsInitialisationNeverInitialises) {
    const double start = Now();
    MenuAnimations::Instance()->StartRatingGame();
    // The rating road would initialise the table at 1.1333 seconds, so at 0.5 it is cut before
    // that point.
    StepUntil(start, 0.5);
    ITableExit::Current()->BackToMainMenu(false);
    // Three more seconds pass the moment of the cancelled call, so it would have shown up if it
    // were still pending.
    StepSeconds(3);
    EXPECT_EQ(table->Count("StartInitialization"), 0);
    EXPECT_EQ(table->Count("LeftCallback"), 1);
}

TEST_F(TransitionsTest, ASecondMenuAnimationsRemovesItself) {
    MenuAnimations* first = MenuAnimations::Instance();
    engine::GameObject* other = engine::SceneManager::GetActiveScene().CreateGameObject("Second");
    other->AddComponent<MenuAnimations>();
    // Frames are needed for the second component to start and for its object to be destroyed.
    StepFrames(2);
    EXPECT_EQ(MenuAnimations::Instance(), first);
    EXPECT_TRUE(other->IsDestroyed());
    // The surviving instance must still work, and the single initialisation shows that the removed
    // one does not answer too.
    first->StartSingleGame();
    StepSeconds(1.2f);
    EXPECT_EQ(table->Count("StartInitialization"), 1);
}

TEST_F(TransitionsTest, TheWayBackFadesFromTheBlackoutAsItIs) {
    engine::Image* blackout = Blackout();
    blackout->gameObject()->SetActive(true);
    // Starts partly dark, as if another road had been interrupted. The fade has to go from 0.4 up
    // to 1 and not begin again at 0.
    blackout->SetColor(engine::Color(0, 0, 0, 0.4f));
    const double start = Now();
    ITableExit::Current()->BackToMainMenu(false);
    float lowest = 1;
    // The lowest value is kept over every frame, because a drop to 0 lasting one frame would be
    // missed by looking at the end alone.
    while (Now() < start + 0.49) {
        StepFrames(1);
        lowest = std::min(lowest, blackout->color().a);
    }
    EXPECT_GE(lowest, 0.4f - 1e-4f);
    StepUntil(start, 0.5 + kFrame);
    EXPECT_NEAR(blackout->color().a, 1.0f, 1e-4);
}

TEST_F(TransitionsTest, TheSinglePlayerRoadEndsAtTheTableAndTheWayBackRestoresTheMenu) {
    MenuAnimations::Instance()->ShowMenu();
    // Lets the menu finish coming in, so the single-player road starts from a menu at rest.
    StepSeconds(1.5f);
    MenuAnimations::Instance()->StartSingleGame();
    StepSeconds(3.6f);
    auto* gamePlay = parts.GamePlay->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(parts.GamePlay->activeSelf());
    EXPECT_TRUE(parts.GamePlay2->activeSelf());
    EXPECT_NEAR(gamePlay->alpha, 1.0f, 1e-4);
    // Once the table covers the screen, the menu objects behind it and the blackout are switched
    // off, not just hidden by alpha.
    EXPECT_FALSE(Named("Background")->activeSelf());
    EXPECT_FALSE(Named("MainButtons")->activeSelf());
    EXPECT_FALSE(Named("Tabs")->activeSelf());
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());

    ITableExit::Current()->BackToMainMenu(false);
    // A little longer than the 1.3 seconds the way back takes.
    StepSeconds(1.4f);
    EXPECT_FALSE(parts.GamePlay->activeSelf());
    EXPECT_TRUE(Named("Background")->activeSelf());
    EXPECT_TRUE(Named("MainButtons")->activeSelf());
    EXPECT_TRUE(Named("Tabs")->activeSelf());
    auto* top = Named("Top")->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(top->alpha, 1.0f);
    EXPECT_TRUE(top->interactable);
    const engine::Vec2 tabsAt = dynamic_cast<engine::RectTransform*>(Named("Tabs")->transform())->anchoredPosition();
    EXPECT_EQ(tabsAt.y, 0.0f);
    const engine::Vec2 containerAt =
        dynamic_cast<engine::RectTransform*>(Named("TabContainer3")->transform())->anchoredPosition();
    // The single-player start left this container at -646, so zero shows that the way back brought
    // it home.
    EXPECT_EQ(containerAt.y, 0.0f);
}

TEST_F(TransitionsTest, ARatingStartFliesTheTabsOutTheRatingWayAndASingleStartTheSingleWay) {
    struct Case {
        std::function<void()> start;
        float container3Y;
    };
    // A way back stands between the starts, so each fly-out begins from home. StartGame(1) has to
    // move the tabs just as StartRatingGame does.
    const Case cases[] = {
        {[] { MenuAnimations::Instance()->StartRatingGame(); }, -122.1f},
        {[] { ITableExit::Current()->BackToMainMenu(false); }, 0.0f},
        {[this] { parts.Transitions->StartGame(1); }, -122.1f},
        {[] { ITableExit::Current()->BackToMainMenu(false); }, 0.0f},
        {[] { MenuAnimations::Instance()->StartSingleGame(); }, -646.0f},
    };
    auto* container3 = dynamic_cast<engine::RectTransform*>(Named("TabContainer3")->transform());
    for (const Case& c : cases) {
        c.start();
        // After one second the fly-out is complete and the way back has already put the container
        // home; two more seconds let the road end before the next case.
        StepSeconds(1.0f);
        EXPECT_NEAR(container3->anchoredPosition().y, c.container3Y, 1e-3);
        StepSeconds(2.0f);
    }
}

TEST_F(TransitionsTest, TheStartUpHoldsTheMenuBackAndShowMenuBringsItIn) {
    // The start-up switches these three objects off; ShowMenu has to switch the tabs on again
    // before it can move them.
    MenuAnimations::Instance()->StartAppMenu();
    EXPECT_FALSE(Named("MainButtons")->activeSelf());
    EXPECT_FALSE(Named("Tabs")->activeSelf());
    EXPECT_FALSE(Named("Top")->activeSelf());

    auto* tabs = dynamic_cast<engine::RectTransform*>(Named("Tabs")->transform());
    auto* top = Named("Top")->GetComponent<engine::CanvasGroup>();
    auto* store = Named("StoreButtonGroup")->GetComponent<engine::CanvasGroup>();
    const double start = Now();
    MenuAnimations::Instance()->ShowMenu();
    EXPECT_TRUE(Named("Tabs")->activeSelf());
    EXPECT_NEAR(tabs->anchoredPosition().y, 339.24f, 1e-3) << "no notch: the whole offset";
    EXPECT_EQ(top->alpha, 0.0f);
    // Here the first stage is done and the next has not begun: the top bar is fully visible, while
    // the tabs keep their offset and the store button is still transparent.
    StepUntil(start, 0.75);
    EXPECT_NEAR(tabs->anchoredPosition().y, 339.24f, 1e-3) << "the tabs wait for the top bar";
    EXPECT_NEAR(top->alpha, 1.0f, 1e-4);
    EXPECT_EQ(store->alpha, 0.0f);
    StepUntil(start, 1.2);
    EXPECT_NEAR(tabs->anchoredPosition().y, 0.0f, 1e-3);
    EXPECT_NEAR(store->alpha, 1.0f, 1e-4);
}

TEST_F(TransitionsTest, JoiningSlidesTheSheetOutAndTheTableIn) {
    auto* gameRect = parts.GameRect;
    const float width = dynamic_cast<engine::RectTransform*>(Named("MenuCanvas")->transform())->Size().x;
    // With a width of 0 the checks below would hold even if nothing had moved.
    ASSERT_GT(width, 0);
    const double start = Now();
    MenuAnimations::Instance()->JoinRoom();
    // The table enters from a third of the width while the sheet leaves by the whole width: at 900
    // wide, from 300 to 0 and from 0 to -900.
    EXPECT_NEAR(gameRect->anchoredPosition().x, width / 3, 1e-3);
    EXPECT_TRUE(parts.GamePlay->activeSelf());
    EXPECT_FALSE(Named("Background")->activeSelf());
    StepUntil(start, 0.5 + kFrame);
    EXPECT_NEAR(gameRect->anchoredPosition().x, 0.0f, 1e-3);
    EXPECT_NEAR(parts.JoinRoomRect->anchoredPosition().x, -width, 1e-3);
    EXPECT_NEAR(dynamic_cast<engine::RectTransform*>(Named("Top")->transform())->anchoredPosition().y, 340.0f, 1e-3);

    ITableExit::Current()->BackToMainMenu(true);
    StepSeconds(1.4f);
    // The way back has to undo all three shifts, or the next road would start with the sheet or
    // the top bar off the screen.
    EXPECT_EQ(gameRect->anchoredPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(parts.JoinRoomRect->anchoredPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(Named("Top")->transform())->anchoredPosition(), engine::Vec2(0, 0));
}

TEST_F(TransitionsTest, TheNotificationRoadsOpenTheProfileTabsAtOnce) {
    struct Case {
        std::function<void(MenuAnimations&)> road;
        int tab;
        // 0 means that the alpha is not checked for this road, not that it should be 0.
        float topAlpha;
    };
    const Case cases[] = {
        {[](MenuAnimations& m) { m.ForceShowStatistics(); }, 1, 0.0f},
        {[](MenuAnimations& m) { m.ForceShowFriends(); }, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        int slid = 0;
        parts.Transitions->SetProfileToBot = [&slid] { ++slid; };
        MenuAnimations::Instance()->StartRatingGame();
        // Leaves the rating road under way, so the notification road has something to stop.
        StepSeconds(0.3f);
        c.road(*MenuAnimations::Instance());
        // No frame has run since the road was called, so this and the checks below hold at once
        // and not after an animation.
        EXPECT_EQ(slid, 1);
        EXPECT_EQ(parts.Transitions->SimpleTabs->Value(), c.tab);
        EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
        EXPECT_EQ(dynamic_cast<engine::RectTransform*>(Named("Tabs")->transform())->anchoredPosition(),
                  engine::Vec2(0, 0));
        if (c.topAlpha > 0) {
            EXPECT_EQ(Named("Top")->GetComponent<engine::CanvasGroup>()->alpha, c.topAlpha);
        }
        // Together with the 0.3 seconds above this passes 1.1333, when the stopped road would have
        // initialised the table.
        StepSeconds(1.5f);
        EXPECT_EQ(table->Count("StartInitialization"), 0) << "the road into the game was stopped";
        // The callback refers to slid, which ends with this pass of the loop, so it is removed
        // before the way back runs.
        parts.Transitions->SetProfileToBot = nullptr;
        ITableExit::Current()->BackToMainMenu(false);
        StepSeconds(1.4f);
        // The way back has recorded its own table call, which must not carry over into the next
        // case.
        table->calls.clear();
    }
}

TEST_F(TransitionsTest, TheWayBackRefreshesTheProfile) {
    std::vector<std::string> asked;
    parts.Transitions->UpdateRating = [&](bool force) { asked.push_back(force ? "rating forced" : "rating"); };
    parts.Transitions->UpdateRatingHistory = [&] { asked.push_back("history"); };
    const double start = Now();
    ITableExit::Current()->BackToMainMenu(false);
    StepUntil(start, 0.45);
    EXPECT_TRUE(asked.empty());
    StepUntil(start, 0.5 + kFrame);
    // Both requests go out at the half-second mark, the rating first, and it is forced even though
    // the way back was called with false.
    EXPECT_EQ(asked, (std::vector<std::string>{"rating forced", "history"}));
}

TEST_F(TransitionsTest, AStartIsWrittenToTheLog) {
    engine::test::LogCapture log;
    MenuAnimations::Instance()->StartSingleGame();
    // Checked without stepping a frame, so the line has to be written by the call itself.
    EXPECT_TRUE(log.Contains("StartGameAnim StartGame"));
}

}  // namespace
}  // namespace zavik::test
