// The seat view: the turn timers with the main player's haptic warning, tap against hold on the
// avatar through the event system, the guards of the reward badge over the balloons, the parts
// that may be missing, the offline mark and the name plate's sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/LogCapture.h"
#include "engine/ui/EventSystem.h"
#include "player_view_fixture.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// Drives one seat through its public calls and checks what comes out: ring fills and pending
// warnings, sizes and colours of the parts, and the calls that reached the recording fakes. Time
// is virtual and moves only by StepFrames and StepSeconds, so a delay is tested by stepping to
// just before its end and then past it. The cases of a table share the seat, its log and the list
// of opened profiles, so whatever an earlier case left behind has to be stopped or cleared before
// the next one is judged.
class PlayerViewTest : public PlayerViewFixture {
protected:
    float Fill(FilledTimer* timer) const { return timer->BackgroundFilledImage->fillAmount(); }
    // True while the warning is scheduled. It turns false both when the warning has been felt and
    // when it was cancelled, so a test has to know which of the two it caused.
    bool Warning() const { return view->IsInvoking("TapticWarning"); }
};

enum class Ring { Attack, Defend, Confirmation };

// The turn and the time left are in milliseconds, runningLeft too, while warningAfter is in
// seconds.
struct TimerCase {
    const char* what;
    Ring ring;
    int timeForTurn;
    int timeLeft;
    bool isMain;
    // The ring already runs from this share of the turn before the call (none: stopped).
    std::optional<int> runningLeft;
    float fillAfter;  // one frame after the call
    // Seconds until the haptic warning (none: no warning; 0: the next frame).
    std::optional<float> warningAfter;
};

TEST_F(PlayerViewTest, TurnTimersRunTheirRingAndScheduleTheMainPlayersWarningAtHalfTheTurn) {
    // The fill is the time left over the turn, and the warning comes when half the turn is left:
    // 8000 of 10000 gives 0.8 and 8 - 5 = 3 s, 15000 of 20000 gives 0.75 and 5 s. With 3000 left
    // that point has passed, so it is due at once. A stopped ring given 0 starts as a whole turn,
    // hence 1.0 and 5 s, but a running one keeps its 0.4.
    const TimerCase cases[] = {
        {"main, 3 of 10 s left: the warning is already due", Ring::Attack, 10000, 3000, true, {}, 0.3f, 0.0f},
        {"main, 8 of 10 s left: warning after 3 s", Ring::Attack, 10000, 8000, true, {}, 0.8f, 3.0f},
        {"no time left and stopped: a full ring", Ring::Attack, 10000, 0, true, {}, 1.0f, 5.0f},
        {"no time left while running: left as it runs", Ring::Attack, 10000, 0, false, 4000, 0.4f, {}},
        {"another seat: no warning", Ring::Attack, 10000, 8000, false, {}, 0.8f, {}},
        {"defence of the main player", Ring::Defend, 20000, 15000, true, {}, 0.75f, 5.0f},
        {"confirmation", Ring::Confirmation, 10000, 6000, true, {}, 0.6f, 1.0f},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rings are shared by the cases; one still running from the case before would change
        // what a time left of 0 means.
        view->StopTimers();
        FilledTimer* timer = c.ring == Ring::Attack   ? view->TimerAttack.Get()
                             : c.ring == Ring::Defend ? view->TimerDefend.Get()
                                                      : view->TimerConfirmation.Get();
        auto run = [&](int timeLeft, bool isMain) {
            switch (c.ring) {
                case Ring::Attack: view->RunAttack(c.timeForTurn, timeLeft, isMain); break;
                case Ring::Defend: view->RunDefend(c.timeForTurn, timeLeft, isMain, true); break;
                case Ring::Confirmation: view->RunConfirmation(c.timeForTurn, timeLeft, isMain, false); break;
            }
        };
        if (c.runningLeft) {
            // Run as another seat, so that this first call schedules no warning and the one
            // checked below can only come from the second.
            run(*c.runningLeft, false);
            StepFrames(1);
        }
        run(c.timeLeft, c.isMain);
        // Asked before any frame has run, so even a warning that is due at once is still pending
        // here.
        EXPECT_EQ(Warning(), c.warningAfter.has_value());
        StepFrames(1);
        EXPECT_TRUE(timer->IsRunned());
        // The tolerance leaves room for the frames already stepped: at 1/60 s a frame takes about
        // 0.0017 off a 10 s ring.
        EXPECT_NEAR(Fill(timer), c.fillAfter, 0.01f);
        // Only the ring of the call runs.
        for (FilledTimer* other : {view->TimerAttack.Get(), view->TimerDefend.Get(), view->TimerConfirmation.Get()})
            if (other != timer) EXPECT_FALSE(other->IsRunned());
        if (!c.warningAfter) continue;
        if (*c.warningAfter == 0) {
            EXPECT_FALSE(Warning()) << "felt on the next frame";
            continue;
        }
        // Stops short of the warning and then passes it. For 3 s it is still pending after 2.9 s
        // and gone after 3.05 s, each plus the one frame stepped above.
        StepSeconds(*c.warningAfter - 0.1f);
        EXPECT_TRUE(Warning());
        StepSeconds(0.15f);
        EXPECT_FALSE(Warning());
    }
}

TEST_F(PlayerViewTest, EveryLaterTimerCallCancelsAPendingWarning) {
    const std::pair<const char*, std::function<void()>> later[] = {
        {"StopTimers", [&] { view->StopTimers(); }},
        {"ShowAttack", [&] { view->ShowAttack(); }},
        {"ShowDefend", [&] { view->ShowDefend(); }},
        {"RunAttack of another seat", [&] { view->RunAttack(10000, 9000, false); }},
        {"Pass", [&] { view->Pass(0); }},
    };
    for (const auto& [what, call] : later) {
        SCOPED_TRACE(what);
        // Scheduled anew for each call and due in 3 s. No time is stepped before the check, so
        // only the call under test can have removed it.
        view->RunAttack(10000, 8000, true);
        ASSERT_TRUE(Warning());
        call();
        EXPECT_FALSE(Warning());
    }
}

TEST_F(PlayerViewTest, TheGlowFollowsTheDefenceAndLeavesWithTheAttack) {
    view->RunDefend(10000, 10000, false, true);
    // Glow and circle change over time, so their end values are read after 1.1 s on the way in and
    // 0.6 s on the way out.
    StepSeconds(1.1f);
    EXPECT_TRUE(animations->Glow->gameObject()->activeSelf());
    EXPECT_NEAR(animations->Glow->color().a, 1.0f, 0.01f);
    EXPECT_NEAR(animations->Circle->localScale().x, PlayerViewAnimations::kGlowScale, 0.001f);
    // No StopTimers in between: starting the attack has to end the glow by itself.
    view->RunAttack(10000, 10000, false);
    StepSeconds(0.6f);
    EXPECT_NEAR(animations->Glow->color().a, 0.0f, 0.01f);
    EXPECT_NEAR(animations->Circle->localScale().x, 1.0f, 0.001f);
    view->ShowDefend();
    // ShowDefend makes the ring visible without starting the count.
    EXPECT_TRUE(view->TimerDefend->IsRunned() == false && view->TimerDefend->BackgroundFilledImage->enabled());
}

// The hold is the time in seconds between pressing and releasing; the last two numbers are how
// often the profile and the photo must open.
struct PressCase {
    const char* what;
    bool seated;
    bool singlePlayer;
    float hold;
    int profiles;
    int photos;
};

TEST_F(PlayerViewTest, AShortPressOpensTheProfileAndALongOneThePhoto) {
    // Nothing here hands the game to the seat, so the single-player cases depend on the seat
    // finding it by itself.
    engine::GameObject* gameObject = engine::GameObject::Create("ZavikGame");
    auto* game = gameObject->AddComponent<ZavikGame>();
    const PressCase cases[] = {
        {"tap", true, false, 0.2f, 1, 0},
        {"just under the click time", true, false, 0.38f, 1, 0},
        {"hold", true, false, 0.5f, 0, 1},
        {"empty seat", false, false, 0.2f, 0, 0},
        {"empty seat, hold", false, false, 0.5f, 0, 0},
        {"single-player, tap", true, true, 0.2f, 0, 0},
        {"single-player, hold", true, true, 0.5f, 0, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        log->Clear();
        // Set in each case, so the flag does not carry over.
        game->SinglePlayer = c.singlePlayer;
        if (c.seated)
            view->SetPlayerData(Player("u42", "Vera"));
        else
            view->SetSearchingState();
        StepFrames(1);
        engine::EventSystem& events = engine::EventSystem::Current();
        events.PointerDown(AvatarCentre());
        StepSeconds(c.hold);
        events.PointerUp(AvatarCentre());
        // Waits on after the release, so that a late second reaction is counted as well, such as a
        // photo opening after a short tap.
        StepSeconds(0.5f);
        // An ASSERT, since the first entry is read next and would not exist if the count were
        // wrong; the same goes for the photo below.
        ASSERT_EQ(static_cast<int>(opened.size()), c.profiles);
        if (c.profiles) {
            EXPECT_EQ(opened[0].id, "u42");
            EXPECT_EQ(opened[0].rect, view->LeagueFrame());
        }
        ASSERT_EQ(log->Count("Photo.Show"), c.photos);
        if (c.photos)
            EXPECT_EQ(log->Matching("Photo.Show")[0], R"(Photo.Show(ptr, ptr, "u42", "pictures/u42.png", "Vera"))");
    }
}

TEST_F(PlayerViewTest, WhileTheRewardPlaysTheWordsAndChatStayClosedButSmilesAndGiftsPlay) {
    view->SetPlayerData(Player("u1", "Ann"));
    const std::pair<const char*, std::function<void()>> guarded[] = {
        {"SetGrabState", [&] { view->SetGrabState(); }},
        {"Pass", [&] { view->Pass(0.5f); }},
        {"Beaten", [&] { view->Beaten(0.5f); }},
        {"ChatMessage", [&] { view->ChatMessage("Bob", "Hello"); }},
    };
    // Matched with guarded by index, so both lists must keep the same order.
    const char* shown[] = {R"(Words.ShowPremanent("", "Take"))", R"(Words.Show("", "Pass", false, 0.5))",
                           R"(Words.Show("", "Beaten", false, 0.5))", R"(Chat.Show("Bob", "Hello", false, 0))"};
    // The second pass makes the same calls with the reward at rest. That they get through then
    // shows that the silence of the first pass came from the reward.
    for (bool playing : {true, false}) {
        reward->Playing = playing;
        for (std::size_t i = 0; i < std::size(guarded); ++i) {
            SCOPED_TRACE(std::string(guarded[i].first) + (playing ? " while the reward plays" : ""));
            log->Clear();
            guarded[i].second();
            if (playing)
                EXPECT_TRUE(log->calls.empty());
            else
                EXPECT_EQ(log->calls, (std::vector<std::string>{shown[i]}));
        }
        // Runs in both passes with one expectation, as the reward must make no difference to
        // smiles and gifts.
        log->Clear();
        view->ChatSmile("smile_1");
        view->ChatGift("rose", "rose.png", nullptr, view->GiftDestination());
        EXPECT_EQ(log->calls, (std::vector<std::string>{R"(Smile.ShowSmile("smile_1"))",
                                                        R"(Gift.LaunchMessage("rose", "rose.png"))"}));
    }
}

TEST_F(PlayerViewTest, TheRewardHidesBothBalloonsFirst) {
    // The two amounts differ, so a call that passed on the wrong one would show in the log.
    RewardArgs args;
    args.RatingChange = 12;
    args.MoneyChange = -50;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { view->SetRatingValue(args); }, "Reward.SetRatingValue(12, false)"},
        {[&] { view->SetMoneyValue(args); }, "Reward.SetMoneyValue(-50, false)"},
        {[&] { view->PlaySetRatingValue(args); }, "Reward.PlaySetRatingValue(12)"},
        {[&] { view->PlaySetMoneyValue(args); }, "Reward.PlaySetMoneyValue(-50)"},
    };
    for (const auto& [call, expected] : cases) {
        log->Clear();
        call();
        // The whole log is compared, so the order counts too: both balloons hide before the reward
        // is touched.
        EXPECT_EQ(log->calls,
                  (std::vector<std::string>{"Words.Hide(true, false)", "Chat.Hide(true, false)", expected}));
    }
    log->Clear();
    view->SetDefaultState();
    // Filtered by prefix, because resetting the seat may reach the other fakes as well.
    EXPECT_EQ(log->Matching("Reward."), (std::vector<std::string>{"Reward.SetDefaultState()"}));
}

TEST_F(PlayerViewTest, AbsentPartsAreSkippedAndTheRewardCountsAsNotPlaying) {
    // The chat balloon is the part that stays, so the log can show which calls still get through.
    view->SetWordsBalloon(nullptr);
    view->SetChatSmile(nullptr);
    view->SetGiftAnimator(nullptr);
    view->SetRewardView(nullptr);
    EXPECT_FALSE(view->IsRewardAnimationPlaying());
    view->SetPlayerData(Player("u1", "Ann"));
    view->SetGrabState();
    view->Pass(0);
    view->ChatMessage("Bob", "Hi");
    view->ChatSmile("smile_1");
    view->ChatGift("rose", "", nullptr, nullptr);
    view->SetRatingValue(RewardArgs());
    view->PlaySetMoneyValue(RewardArgs());
    view->SetReadyState();
    view->SetPrepareState();
    // Long enough for the delayed closing of the words, 0.25 s after SetPrepareState, to come due
    // with no balloon there.
    StepSeconds(0.3f);
    // The two Hide calls come from SetRatingValue and PlaySetMoneyValue: the chat is closed for
    // the reward even though the reward view is absent.
    EXPECT_EQ(log->calls, (std::vector<std::string>{R"(Chat.Show("Bob", "Hi", false, 0))", "Chat.Hide(true, false)",
                                                    "Chat.Hide(true, false)"}));
    // A part destroyed after it was set is skipped too.
    view->SetChatBalloon(chat);
    // The seat still holds its reference to the balloon, while the fixture's own chat pointer must
    // not be used from here on.
    engine::GameObject::DestroyImmediate(chat->gameObject());
    view->ChatMessage("Bob", "Hi");
}

TEST_F(PlayerViewTest, TheWordsOfTheMatchAndWhenTheyClose) {
    view->SetPlayerData(Player("u1", "Ann"));
    view->SetReadyState();
    EXPECT_EQ(log->calls, (std::vector<std::string>{R"(Words.ShowPremanent("", "Ready"))"}));
    EXPECT_EQ(animations->State(), 3);
    EXPECT_TRUE(view->TimerAttack->BackgroundFilledImage->enabled());
    log->Clear();
    view->SetPrepareState();
    StepSeconds(0.2f);
    EXPECT_TRUE(log->calls.empty()) << "the permanent balloon closes 0.25 s later";
    // Together with the 0.2 s above this makes 0.3 s, just past the delay.
    StepSeconds(0.1f);
    // The first argument, ignoreShowedPermanently, is false here, while the reward passes true
    // when it hides the balloons.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Words.Hide(false, false)"}));
    EXPECT_EQ(animations->State(), 4);
    log->Clear();
    // Unlike SetPrepareState, these three close the words at once: no time is stepped before the
    // log is read.
    view->TakeGrabbedCards({});
    view->SetNormalState();
    view->SetSearchingState();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Words.Hide(false, false)", "Words.Hide(false, false)",
                                                    "Words.Hide(false, false)"}));
    EXPECT_EQ(animations->State(), 0);
    EXPECT_FALSE(view->HasPlayer());
}

TEST_F(PlayerViewTest, TheStatesOfTheSeatAndTheirLooks) {
    // Both calls pass the same times and differ in the command alone, so that is what picks state
    // 1 for player_joined and state 2 for update_game.
    view->RunConfirmationState(10000, 8000, false, Command::player_joined);
    EXPECT_EQ(animations->State(), 1);
    view->RunConfirmationState(10000, 8000, false, Command::update_game);
    EXPECT_EQ(animations->State(), 2);
    // With 8 of 10 s left, a turn of the main player would have a warning pending for 3 s later.
    EXPECT_FALSE(view->IsInvoking("TapticWarning")) << "the confirmation of a seat never warns";
    // Capturing starts after the confirmations, so the log must hold the line of SetNormalState
    // only. That line names the state being left, which is the 2 set just above.
    engine::test::LogCapture capture;
    view->SetNormalState();
    EXPECT_EQ(animations->State(), 4);
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"PlayerView Animations !!!! SetNormalState from 2"}));
}

TEST_F(PlayerViewTest, TheOfflineMarkShowsOnlyForAHumanPlayedByABot) {
    // The mark is on in the first case and off in the next, so the seat has to switch it both
    // ways. The last two show that a bot gets no mark, whatever ControlledByBot says.
    struct Case {
        bool isBot, controlledByBot, shown;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        PlayerData player = Player("u1", "Ann");
        player.IsBot = c.isBot;
        player.ControlledByBot = c.controlledByBot;
        view->SetPlayerData(player);
        EXPECT_EQ(view->OfflineMark->activeSelf(), c.shown) << c.isBot << c.controlledByBot;
    }
}

TEST_F(PlayerViewTest, TheNamePlateIsFixedForAPlayerAndFitsTheSearchingCaption) {
    view->SearchingText->SetText("Waiting");
    view->SetSearchingState();
    // Measured with a width limit of 1000, far above the plate's, so that the caption is not
    // wrapped to the plate it is meant to size.
    const float preferred = view->SearchingText->GetPreferredValues(1000).x;
    EXPECT_NEAR(view->ScreenNameRect->sizeDelta().x, std::clamp(preferred + 30, 30.0f, 300.0f), 0.01f);
    // Makes sure the caption measured more than nothing; otherwise the check above would hold at
    // the lower bound without testing the sum.
    EXPECT_GT(view->ScreenNameRect->sizeDelta().x, 30);
    view->SearchingText->SetText(std::string(80, 'W'));
    view->SetSearchingState();
    // The width is that of the caption plus 30, held between 30 and 300. Eighty wide letters run
    // past the top and stop at 300, while the empty caption below gives 0 + 30 = 30.
    EXPECT_FLOAT_EQ(view->ScreenNameRect->sizeDelta().x, 300);
    view->SearchingText->SetText("");
    view->SetSearchingState();
    EXPECT_FLOAT_EQ(view->ScreenNameRect->sizeDelta().x, 30);
    EXPECT_FLOAT_EQ(view->ScreenNameRect->sizeDelta().y, 42);
    view->Activate();
    // The fixed size is back although the last caption had shrunk the plate to 30, so a player's
    // name does not inherit it.
    EXPECT_EQ(view->ScreenNameRect->sizeDelta(), engine::Vec2(150, 42));
    view->SetPlayerData(Player("u1", "Ann"));
    EXPECT_EQ(view->ScreenNameText->text(), "Ann");
    EXPECT_FALSE(view->ScreenNameText->isRightToLeftText());
    // The same seat goes from Latin to Arabic letters, so the direction has to be worked out again
    // for each player.
    view->SetPlayerData(Player("u2", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9"));  // Arabic letters
    EXPECT_TRUE(view->ScreenNameText->isRightToLeftText());
}

}  // namespace
}  // namespace zavik::test
