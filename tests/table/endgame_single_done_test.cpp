// The offline result popup: the statistics it records and shows, and the bars that grow one after
// another once it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "support/EngineFixture.h"
#include "table/RecordingTableViews.h"
#include "table/SingleDonePopup.h"
#include "table/TableOverlays.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// Uses the popup as its builder makes it, under a canvas, together with the real preferences, so
// that recording a result and displaying it are tested as one step.
class SingleDonePopupTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game = engine::GameObject::Create("ZavikGame")->AddComponent<ZavikGame>();
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        popup = BuildSingleDonePopup(canvas->transform(), *game);
        preferences = Managers::Preferences();
    }

    // The height of a bar, counted from 0: bar 0 is first place, and the last one, bar 5, stands
    // for the losses.
    float Bar(int i) const { return popup->PlacesColumns[static_cast<std::size_t>(i)]->sizeDelta().y; }
    std::string Label(int i) const { return popup->PlacesCounts[static_cast<std::size_t>(i)]->text(); }

    ZavikGame* game = nullptr;
    SingleDonePopup* popup = nullptr;
    GamePreferences* preferences = nullptr;
};

TEST_F(SingleDonePopupTest, TheFirstGameWonShowsFullWinsAndAFlatLossesBar) {
    // First place with a delay of 2.5 s. The texts are filled in at once and can be read before
    // the popup appears; the bars wait for the delay.
    popup->Show(1, 2, 2.5f);
    EXPECT_EQ(popup->GamesCount->text(), "1");
    EXPECT_EQ(popup->WinsCount->text(), "1(100%)");
    EXPECT_EQ(popup->LoosesCount->text(), "0(0%)");
    EXPECT_FLOAT_EQ(popup->PieChart->fillAmount(), 1);
    EXPECT_EQ(Label(0), "1");
    // A place without games shows a dash in place of a zero.
    for (int i = 1; i < SingleDonePopup::kBars; ++i) EXPECT_EQ(Label(i), "\u2014") << i;
    EXPECT_EQ(popup->Title->text(),
              engine::Localization::Instance().GetTranslation("Popup/SinglePlayer/GameDone/WinTitle"));

    // 0.2 s after the popup shows, the first bar is still at its flat height of 16. By 1.0 s it
    // has reached the full 128, being the busiest place.
    StepSeconds(2.5f + 0.2f);
    EXPECT_FLOAT_EQ(Bar(0), 16);
    StepSeconds(0.8f);
    EXPECT_NEAR(Bar(0), 128, 1e-3);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Bar(5), 16);
    // Nothing else in this test stores a result, so the win in the preferences was put there by
    // Show.
    EXPECT_EQ(preferences->GetSingleGameStats().WinsCount, 1);
}

TEST_F(SingleDonePopupTest, BarsGrowInTurnToTheirShareOfTheBusiestPlace) {
    // Three stored wins plus the loss that Show records make four games: 3 of 4 is 75%, 1 of 4 is
    // 25%.
    for (int i = 0; i < 3; ++i) preferences->SetSingleGameResult(1, 2);
    popup->Show(2, 2, 1.0f);
    EXPECT_EQ(popup->GamesCount->text(), "4");
    EXPECT_EQ(popup->WinsCount->text(), "3(75%)");
    EXPECT_EQ(popup->LoosesCount->text(), "1(25%)");
    EXPECT_EQ(popup->Title->text(),
              engine::Localization::Instance().GetTranslation("Popup/SinglePlayer/GameDone/LooseTitle"));
    EXPECT_EQ((std::vector<std::string>{Label(0), Label(1), Label(2), Label(5)}),
              (std::vector<std::string>{"3", "1", "\u2014", "1"}));

    struct Check {
        float at;  // seconds after the popup's show (a frame's margin either side of a start or an end)
        int bar;
        float height;
    };
    // Bars start at 16 and can grow by 112. First place has 3 wins and fills it; second place has
    // 1 against 3, so 16 + 112 / 3. The losses bar reaches 44, which is 16 + 112 / 4, with four
    // games played. Each bar begins and ends 0.25 s after the one before.
    const Check checks[] = {
        {0.2f, 0, 16}, {0.45f, 1, 16}, {0.7f, 5, 16}, {1.0f, 0, 128}, {1.25f, 1, 16 + 112.0f / 3}, {1.5f, 5, 44},
    };
    StepSeconds(1.0f);
    float now = 0;
    for (const Check& c : checks) {
        // Steps just the time since the previous row, so the rows have to stay in ascending order
        // of time.
        StepSeconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(Bar(c.bar), c.height, 1e-3) << "bar " << c.bar << " at " << c.at;
    }
    EXPECT_FLOAT_EQ(Bar(2), 16);  // an empty place takes no turn and does not grow
}

TEST_F(SingleDonePopupTest, SharesRoundHalvesToEven) {
    struct Case {
        int count, total;
        const char* text;
    };
    // 1 of 8 is 12.5% and goes down to 12, while 3 of 8 is 37.5% and goes up to 38: both halves
    // land on the even number. The thirds round to the nearest as usual.
    const Case cases[] = {{1, 8, "1(12%)"}, {3, 8, "3(38%)"}, {1, 3, "1(33%)"}, {2, 3, "2(67%)"}, {0, 5, "0(0%)"}};
    for (const Case& c : cases) EXPECT_EQ(SingleDonePopup::CountWithShare(c.count, c.total), c.text);
}

TEST_F(SingleDonePopupTest, LeavingTheTableBeforeThePopupShowsKeepsItClosed) {
    popup->Show(1, 2, 2.5f);
    StepSeconds(1.0f);
    popup->HideImmediately();
    // Runs to 4.0 s in all, well past the 2.5 s at which the popup would have appeared, so a
    // delayed show that was not cancelled would be caught.
    StepSeconds(3.0f);
    EXPECT_FALSE(popup->PopupAnim->ContentGroup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace zavik::test
