// The status line and the hint arrow on the virtual clock: item life and stacking, the terms and
// names of the lines, and the arrow's 9 s wait with its restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "table/ArrowAnim.h"
#include "table/StatusBar.h"
#include "table/StatusBarItem.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

class StatusViewsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The expected lines are English texts, so the language is fixed before anything is built.
        engine::Localization::Instance().SetCurrentLanguage("English");
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        bar = StatusBar::Build(canvas->transform(), engine::Vec2(0, 0), 560);
        arrow = ArrowAnim::Build(canvas->transform(), engine::Vec2(0, -200));
    }

    std::vector<StatusBarItem*> Items() const {
        std::vector<StatusBarItem*> items;
        engine::Transform* root = bar->Root.Get();
        for (int i = 0; i < root->ChildCount(); ++i) {
            engine::GameObject* child = root->GetChild(i)->gameObject();
            // A destroyed item can remain a child of the root for a while, so those waiting for
            // destruction are left out. The rest come in child order, which the tests read as
            // spawn order.
            if (child->IsDestroyPending()) continue;
            if (auto* item = child->GetComponent<StatusBarItem>()) items.push_back(item);
        }
        return items;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (StatusBarItem* item : Items()) texts.push_back(item->MainLabel->text());
        return texts;
    }

    bool ArrowShown() const { return arrow->Arrow->activeSelf(); }

    StatusBar* bar = nullptr;
    ArrowAnim* arrow = nullptr;
};

// The two lives overlap without affecting each other. The first line starts at 0 s and is gone by
// 2.4 s. The second starts at 1 s and ends at 3.4 s, so it is still there at 3.35 s and missing at
// 3.45 s.
TEST_F(StatusViewsTest, ItemsRiseStackInSpawnOrderAndEachGoesAfterItsOwnTwoPointFourSeconds) {
    bar->Spawn("first");
    StepSeconds(0.2f);
    ASSERT_EQ(Items().size(), 1u);
    // Read in mid-rise, where the height must lie strictly between zero and the full height. An
    // item that appeared at full size would fail.
    const float rising = Items()[0]->MainRect->sizeDelta().y;
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, StatusBarItem::kHeight);
    StepSeconds(0.8f);  // 1 s
    bar->Spawn("second");
    StepSeconds(0.5f);  // 1.5 s
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(Items()[0]->MainRect->sizeDelta().y, StatusBarItem::kHeight);
    EXPECT_FLOAT_EQ(Items()[0]->MainLabel->alpha(), 1);
    StepSeconds(0.7f);  // 2.2 s: the first is fading, the second not yet
    EXPECT_LT(Items()[0]->MainLabel->alpha(), 1);
    EXPECT_FLOAT_EQ(Items()[1]->MainLabel->alpha(), 1);
    StepSeconds(0.3f);  // 2.5 s
    EXPECT_EQ(Texts(), std::vector<std::string>{"second"});
    StepSeconds(0.85f);  // 3.35 s
    EXPECT_EQ(Texts(), std::vector<std::string>{"second"});
    StepSeconds(0.1f);  // 3.45 s
    EXPECT_TRUE(Items().empty());
}

TEST_F(StatusViewsTest, LinesNameThePlayersThroughTheirTerms) {
    // Without a controller the lines name "Player".
    bar->SpawnGoCover();
    bar->SpawnTrump(CardSuit::suit_S);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Player, your move", "Trump: Spades"}));

    engine::GameObject* gameObject = engine::GameObject::Create("ZavikGame");
    auto* game = gameObject->AddComponent<ZavikGame>();
    // Seat 2 becomes the main player. The bar is not handed the game, yet from here on its lines
    // must use the names stored there.
    game->Position = 2;
    for (int seat = 1; seat <= 3; ++seat) {
        PlayerData player;
        player.Position = seat;
        player.UserName = "Name " + std::to_string(seat);
        game->PositionPlayerData.Set(seat, player);
    }
    // Longer than the 2.4 s life of an item, so the two earlier lines are gone before the new ones
    // are compared.
    StepSeconds(3);
    ASSERT_TRUE(Items().empty());
    // The line still addresses "Name 2", the main player, although another name is passed in. For
    // joins the seat decides: seat 2 is addressed as "you", seat 3 is named in the third person.
    bar->SpawnGoHit("Name 3");
    bar->SpawnGoGrab();
    bar->SpawnJoin(2, 50);
    bar->SpawnJoin(3, 100);
    bar->SpawnGoReady();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Name 2, your move", "Name 2, your move",
                                                 "Name 2, you joined with a stake of 50",
                                                 "Name 3 joined with a stake of 100", "Name 2, press Ready"}));
}

// Arming again at 5 s changes nothing, but SetDelayIfOpen at 8 s starts the wait afresh. The arrow
// is therefore due at 8 + 9 = 17 s and must still be hidden at 16.9 s.
TEST_F(StatusViewsTest, ArrowWaitsNineSecondsFromTheLastMoveAndSpawnsItsLine) {
    arrow->SetAction(Command::pass);
    arrow->SetDelay();
    StepSeconds(5);
    arrow->SetDelay();  // armed again: the running wait is kept
    StepSeconds(3);     // 8 s
    arrow->SetDelayIfOpen();
    StepSeconds(8.9f);  // 16.9 s
    EXPECT_FALSE(ArrowShown());
    EXPECT_TRUE(Items().empty());
    StepSeconds(0.1f);  // 17 s
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Player, your move"});
    StepSeconds(2.35f);  // 19.35 s
    EXPECT_EQ(Items().size(), 1u);
    StepSeconds(0.1f);  // 19.45 s: gone 2.4 s after the first frame it lived
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(ArrowShown());  // it stays until hidden or restarted

    // On a shown arrow this hides it and starts a new wait. Hide then drops that wait, which is
    // why nothing appears in the following 10 s.
    arrow->SetDelayIfOpen();
    EXPECT_FALSE(ArrowShown());
    arrow->Hide();
    EXPECT_FALSE(arrow->IsOpen());
    StepSeconds(10);
    EXPECT_FALSE(ArrowShown());
    arrow->SetDelayIfOpen();  // not armed: nothing
    StepSeconds(10);
    EXPECT_FALSE(ArrowShown());
}

TEST_F(StatusViewsTest, ArrowShowsTheLineOfItsAction) {
    struct Case {
        Command action;
        bool line;
    };
    const Case cases[] = {
        {Command::confirm, false}, {Command::grab, true}, {Command::fill, true}, {Command::pass, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // Hiding disarms the arrow, so that the next SetDelay starts a full wait. The 3 s after it
        // outlast a line left by the previous case, which would otherwise be counted in this one.
        arrow->Hide();
        StepSeconds(3);
        arrow->SetAction(c.action);
        arrow->SetDelay();
        StepSeconds(9);
        EXPECT_TRUE(ArrowShown());
        // Read right as the wait ends, while a new line is still well within its life. Confirm
        // shows the arrow with no line at all.
        EXPECT_EQ(Items().size(), c.line ? 1u : 0u);
    }
}

TEST_F(StatusViewsTest, ArmingAgainKeepsTheRunningWait) {
    arrow->SetAction(Command::confirm);
    arrow->SetDelay();
    StepSeconds(5);
    // Had this call restarted the wait, the arrow would be due at 14 s. It must instead appear at
    // 9 s, after the 5, 3.9 and 0.1 s steps.
    arrow->SetDelay();
    StepSeconds(3.9f);
    EXPECT_FALSE(ArrowShown());
    StepSeconds(0.1f);  // 9 s after the first arming
    EXPECT_TRUE(ArrowShown());
}

TEST_F(StatusViewsTest, DisablingTheArrowDisarmsIt) {
    arrow->SetDelay();
    // Switched off and on with no frame in between, so the disarming must happen in the switch
    // itself and cannot depend on a later update.
    arrow->gameObject()->SetActive(false);
    arrow->gameObject()->SetActive(true);
    EXPECT_FALSE(arrow->IsOpen());
    StepSeconds(10);
    EXPECT_FALSE(ArrowShown());
}

}  // namespace
}  // namespace zavik::test
