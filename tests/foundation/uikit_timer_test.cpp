// Countdown label: its text as virtual time passes, both text forms, rounding of totals, the
// time-out, and its refusal to run without a time.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/LogCapture.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "foundation/text/StringFormat.h"
#include "foundation/uikit/SimpleTextTimer.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using namespace std::chrono_literals;
using engine::GameObject;
using engine::Ref;

// Drives a countdown label on the virtual clock and checks the label's text and the number of
// time-out notices. SetUp fixes UTC, gives the label a starting text and subscribes the counter; a
// test then chooses a format, calls SetTimeLeft and Run, and steps time. Run normally writes the
// text at once, and ticks about a third of a second apart rewrite it. In the formats, slots 0, 2,
// 4 and 6 hold days, hours, minutes and seconds, and slots 3 and 5 the hour and minute labels; in
// the joined form slot 0 holds the whole text.
class TimerTest : public UikitFixture {
protected:
    void SetUp() override {
        UikitFixture::SetUp();
        SetLanguage("English");
        engine::Time().SetFixedUtc(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000)));
        GameObject* object = MakeUI("Timer");
        label = object->AddComponent<engine::Text>();
        // A marker: a test that still reads "before" at a later point knows that the timer has not
        // written to the label.
        label->SetText("before");
        timer = object->AddComponent<SimpleTextTimer>();
        timer->TimerText = Ref<engine::Text>(label);
        timeOut = timer->TimeOut.Subscribe([this] { ++timeOuts; });
    }

    engine::Text* label = nullptr;
    SimpleTextTimer* timer = nullptr;
    int timeOuts = 0;
    engine::Connection timeOut;
};

TEST_F(TimerTest, DefaultsShowTheDaysComponent) {
    timer->SetTimeLeft(5h);
    timer->Run();
    EXPECT_EQ(label->text(), "0");
    // Run is not called again: the next tick picks up the new time. 50 h is 2 days and 2 hours, so
    // the days part reads 2.
    timer->SetTimeLeft(50h);
    StepSeconds(0.34f);
    EXPECT_EQ(label->text(), "2");
}

TEST_F(TimerTest, TextFollowsTimeAsItPasses) {
    timer->TextFromat = "{4:00}:{6:00}";
    timer->SetTimeLeft(65s);
    timer->Run();
    EXPECT_EQ(label->text(), "01:05");
    StepSeconds(1.5f);  // last tick at about 1.33 s
    // 65 - 1.33 leaves 63.67 s, which is cut to 1:03 and not rounded up to 1:04.
    EXPECT_EQ(label->text(), "01:03");
    StepSeconds(10.0f);
    EXPECT_EQ(label->text(), "00:53");
    timer->Stop();
    StepSeconds(5.0f);
    EXPECT_EQ(label->text(), "00:53");  // stopped: the last text stays
    EXPECT_EQ(timeOuts, 0);
}

TEST_F(TimerTest, JoinedFormBuildsThePartsInOrder) {
    struct Case {
        bool hours, minutes, seconds, millis;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, false, false, "1ч  5м "},
        {false, true, true, false, "5м 9с "},
        {true, true, true, true, "1ч  5м 9с 250мс "},
    };
    // One timer serves all cases, so each case sets all four flags; otherwise a part switched on
    // earlier would stay on. Parts left out are dropped, not carried over: the first case loses
    // its 9 s without a trace. The brackets make the trailing space of the joined text part of the
    // check.
    for (const Case& c : cases) {
        timer->ConcatinateTimeParts = true;
        timer->UseHours = c.hours;
        timer->UseMinutes = c.minutes;
        timer->UseSeconds = c.seconds;
        timer->UseMiliseconds = c.millis;
        timer->TextFromat = "[{0}]";
        timer->SetTimeLeft(1h + 5min + 9s + 250ms);
        timer->Run();
        EXPECT_EQ(label->text(), std::string("[") + c.expected + "]");
    }
}

TEST_F(TimerTest, TotalsRoundHalvesToEven) {
    timer->UseTotal = true;
    timer->TextFromat = "{0}|{2}|{4}|{6}";
    EXPECT_EQ(timer->TextFor(90min), "0|2|90|5400");     // 1.5 hours round to 2
    EXPECT_EQ(timer->TextFor(150min), "0|2|150|9000");   // 2.5 hours round to 2
    EXPECT_EQ(timer->TextFor(36h), "2|36|2160|129600");  // 1.5 days round to 2
    // Without totals each slot is only its own component: 90 minutes is 0 days, 1 hour, 30 minutes
    // and 0 seconds.
    timer->UseTotal = false;
    EXPECT_EQ(timer->TextFor(90min), "0|1|30|0");
}

TEST_F(TimerTest, TranslatedLabelsAndPatternFollowTheLanguage) {
    timer->TextFromat = "{2}{3}{4}{5}";
    timer->SetTimeLeft(2h + 3min);
    EXPECT_EQ(timer->TextFor(2h + 3min), "23");  // labels not translated: numbers only

    timer->TranslateTimeLabels = true;
    timer->SetTimeLeft(2h + 3min);
    timer->Run();
    EXPECT_EQ(label->text(), "2h  3m ");

    timer->TextFromat = "GamePlay/StatusBar/Trump";
    timer->TranslatePattern = true;
    // The joined parts keep their untranslated letters even though TranslateTimeLabels is still
    // on; only the pattern around them comes from the Hebrew table.
    timer->ConcatinateTimeParts = true;
    timer->UseSeconds = timer->UseMiliseconds = false;
    SetLanguage("Hebrew");
    timer->Run();
    const std::string pattern = engine::Localization::Instance().GetTranslation("GamePlay/StatusBar/Trump");
    EXPECT_EQ(label->text(), StringExtended::GetFixedText(StringFormat::Format(pattern, {"2ч  3м "})));
    EXPECT_TRUE(label->isRightToLeftText());
}

TEST_F(TimerTest, TimeOutOnceWhenTheEndIsReached) {
    timer->SetTimeLeft(1s);
    timer->Run();
    StepSeconds(0.9f);
    EXPECT_EQ(timeOuts, 0);
    // 1.4 s have now passed, which leaves more than one tick interval after the end at 1 s, so the
    // tick that notices the end has surely come.
    StepSeconds(0.5f);
    EXPECT_EQ(timeOuts, 1);
    StepSeconds(3);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(TimerTest, PastEndTimesOutOnTheFirstTickWithoutWriting) {
    timer->SetTimeLeft(-5s);
    timer->Run();
    // No time is stepped before this check: the first tick happens inside Run itself.
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(label->text(), "before");
}

TEST_F(TimerTest, RunWithoutTimeOnlyLogsAndInactiveObjectDoesNotRun) {
    engine::test::LogCapture log;
    timer->Run();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Timer !initiated"));
    EXPECT_EQ(label->text(), "before");

    timer->SetTimeLeft(10s);
    timer->gameObject()->SetActive(false);
    timer->Run();
    EXPECT_EQ(label->text(), "before");
    timer->gameObject()->SetActive(true);
    timer->Run();
    EXPECT_EQ(label->text(), "0");
    // Deactivating the object ends the ticks.
    timer->TextFromat = "{6}";
    timer->Run();
    EXPECT_EQ(label->text(), "10");
    timer->gameObject()->SetActive(false);
    // Had the ticks gone on, the label would read about 7 by now.
    StepSeconds(3);
    EXPECT_EQ(label->text(), "10");
}

}  // namespace
}  // namespace zavik::test
