// The seats' chat balloons and pop-up smile on the virtual clock: what a phrase balloon shows,
// how long it stays at each table speed, how a second phrase replaces the first, the permanent
// words and their hiding, and the smile's fixed 2.5 s.
#include <gtest/gtest.h>

#include "chat_seat_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zavik::test {
namespace {

class ChatBalloonsTest : public ChatSeatFixture {};

TEST_F(ChatBalloonsTest, APhraseShowsTheReceiversNameWithAColonAndGrowsToItsLabels) {
    chat->Show("Player 3", "Hello!", false, 0);
    EXPECT_EQ(chat->TextMesh1->text(), "Player 3:");
    EXPECT_EQ(chat->TextMesh2->text(), " Hello!");
    StepSeconds(0.5f);
    const float expected =
        chat->AdditionalEndRectWidth + chat->TextMesh1->preferredWidth() + chat->TextMesh2->preferredWidth();
    EXPECT_NEAR(chat->BalloonsRect->sizeDelta().x, expected, 0.01f);
    EXPECT_FLOAT_EQ(chat->AlphaGroup->GetAlpha(), 1);

    chat->Show("", "Hello!", false, 0);
    EXPECT_EQ(chat->TextMesh1->text(), "");
    EXPECT_EQ(chat->TextMesh2->text(), "Hello!") << "to everyone: the phrase alone";

    // A phrase in a right-to-left script is put into visual order, whatever the interface says.
    chat->Show("", "שלום!", false, 0);
    EXPECT_TRUE(chat->TextMesh2->isRightToLeftText());
    EXPECT_NE(chat->TextMesh2->text(), "שלום!");
}

TEST_F(ChatBalloonsTest, AnEmptyPhraseIsLoggedAndLeavesTheBalloonAsItWas) {
    engine::test::LogCapture log;
    chat->Show("", "", false, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error. Chat phrase not found."));
    StepSeconds(0.3f);
    EXPECT_FALSE(Up(chat));
}

TEST_F(ChatBalloonsTest, ATransientBalloonLivesSixSecondsOfTableTimeAndASecondPhraseStartsAfresh) {
    struct Case {
        float timeScale;
        float life;
    };
    for (const Case c : {Case{1, 6}, Case{0.25f, 1.5f}}) {
        SCOPED_TRACE(c.timeScale);
        ZavikGame::TimeScale = c.timeScale;
        chat->Show("", "first", false, 0);
        StepSeconds(c.life * 0.5f);
        EXPECT_TRUE(Up(chat));
        // The second phrase replaces the first at once and gets a whole life of its own.
        chat->Show("", "second", false, 0);
        EXPECT_EQ(chat->TextMesh2->text(), "second");
        StepSeconds(c.life * 0.97f);
        EXPECT_TRUE(Up(chat)) << "the first phrase's end does not hide the second";
        StepSeconds(c.life * 0.06f);
        EXPECT_FALSE(Up(chat));
        EXPECT_NEAR(chat->AlphaGroup->GetAlpha(), 0, 1e-4f);
    }
}

TEST_F(ChatBalloonsTest, ThePopUpSmileTakesTwoAndAHalfSecondsAtAnyTableSpeed) {
    ZavikGame::TimeScale = 0.25f;
    smile->ShowSmile("smile_happy");
    ASSERT_TRUE(smile->Rect->gameObject()->activeSelf());
    StepSeconds(0.1f);
    EXPECT_GT(smile->Image->alpha(), 0);
    StepSeconds(2.2f);  // 2.3 s
    EXPECT_TRUE(smile->CurrentSequence().IsActive());
    EXPECT_GT(smile->Image->alpha(), 0.5f);
    EXPECT_GT(smile->Rect->localScale().x, 1.2f) << "blown up at the end";
    StepSeconds(0.25f);  // 2.55 s
    EXPECT_FALSE(smile->CurrentSequence().IsActive());
    EXPECT_NEAR(smile->Image->alpha(), 0, 1e-4f);
    EXPECT_NEAR(smile->Rect->localScale().x, 2, 1e-4f);

    // A picture the atlas lacks shows nothing.
    smile->SetDefaultState();
    smile->ShowSmile("no_such_smile");
    EXPECT_FALSE(smile->Rect->gameObject()->activeSelf());
}

TEST_F(ChatBalloonsTest, PermanentWordsStayUntilHiddenAndTheFirstOneComesAFrameLate) {
    words->ShowPremanent("", "Ready");
    StepSeconds(0.03f);
    EXPECT_FALSE(Up(words)) << "the seat's very first permanent word waits 0.05 s";
    StepSeconds(0.05f);
    EXPECT_TRUE(Up(words));
    StepSeconds(8);
    EXPECT_TRUE(Up(words)) << "a permanent balloon does not hide itself";
    words->ShowPremanent("", "Pass");
    EXPECT_EQ(words->TextMesh2->text(), "Ready") << "nothing while a permanent balloon is up";

    words->Hide(false, false);
    StepSeconds(0.45f);
    EXPECT_TRUE(Up(words));
    StepSeconds(0.1f);
    EXPECT_FALSE(Up(words)) << "faded out in 0.5 s";
    words->ShowPremanent("", "Pass");
    EXPECT_EQ(words->TextMesh2->text(), "Pass") << "later permanent words show at once";

    // A transient balloon ignores Hide(false) and fades in 0.2 s on Hide(true, true).
    chat->Show("", "Hello!", false, 0);
    StepSeconds(0.5f);
    chat->Hide(false, true);
    StepSeconds(0.3f);
    EXPECT_TRUE(Up(chat));
    chat->Hide(true, true);
    StepSeconds(0.15f);
    EXPECT_TRUE(Up(chat));
    StepSeconds(0.1f);
    EXPECT_FALSE(Up(chat));
}

TEST_F(ChatBalloonsTest, AHiddenFirstWordNeverComesUpLater) {
    words->ShowPremanent("", "Ready");
    words->SetDefaultState();
    StepSeconds(0.2f);
    EXPECT_FALSE(Up(words));
}

TEST_F(ChatBalloonsTest, TheSmileBalloonShowsItsPictureForSixSecondsAndRefusesAnUnknownOne) {
    BalloonSmileAnimator* balloon = parts.SmileBalloon;
    ZavikGame::TimeScale = 0.25f;
    balloon->Show("smile_wink");
    EXPECT_NE(balloon->Smile->sprite(), nullptr);
    StepSeconds(5.9f);
    EXPECT_TRUE(balloon->Container->activeSelf()) << "normal speed, whatever the table's";
    StepSeconds(0.2f);
    EXPECT_FALSE(balloon->Container->activeSelf());
    engine::test::LogCapture log;
    balloon->Show("no_such_smile");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error. Smile not found"));
    EXPECT_FALSE(balloon->Container->activeSelf());
}

}  // namespace
}  // namespace zavik::test
