// The search panel on the virtual clock: the pot history rows, the totals of a join and of a new
// game with its flight schedule, the countdown bar, and the hide that counts the pot away.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "economy/CurrencySpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/PlatformFixture.h"
#include "table/BankHistoryItemView.h"
#include "table/PlayerSearchAnim.h"
#include "table/PlayerView.h"
#include "table/PlayerWaitingPulsation.h"
#include "table/SearchPlayersPanel.h"
#include "table/SizeDeltaTimer.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// Feeds the search panel hand-made pot histories and follows its rows, total, coin flights and
// countdown bar on the virtual clock. This helper makes one stake, and the fixture seats four
// players, giving the same data to the game and to the map passed to the panel. Rows are read from
// the panel's item root, while coin flights are recognised by the sound each one starts. Two
// further tests leave the panel aside and time the small looping animations of a seat that waits
// for a player. Steps add up within a test, so changing one shifts the later moments.
BankHistoryItem Stake(const std::string& id, const std::string& name, int coins, int chips) {
    BankHistoryItem item;
    item.PlayerId = id;
    item.Username = name;
    item.CoinsAmount = coins;
    item.ChipsAmount = chips;
    item.InGame = true;
    return item;
}

class SearchPanelTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The countdown bar runs on the clock's UTC, which then follows the virtual clock.
        engine::Time().SetFixedUtc(std::chrono::system_clock::time_point(std::chrono::hours(480000)));
        engine::Localization::Instance().SetCurrentLanguage("English");
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        root = static_cast<engine::RectTransform*>(canvas->transform());
        CurrencySpawner::Create(root, 64);
        panel = SearchPlayersPanel::Build(root, root);

        engine::GameObject* gameObject = engine::GameObject::Create("Table");
        game = gameObject->AddComponent<ZavikGame>();
        // Seat 1 is the main player's; the new game test expects that seat's flight time as the
        // return value.
        game->Position = 1;
        for (int seat = 1; seat <= 4; ++seat) {
            PlayerData player;
            player.Position = seat;
            player.Id = "p" + std::to_string(seat);
            player.UserName = "Name " + std::to_string(seat);
            // Seat 3 alone has not confirmed, which is what gives its history row the waiting
            // circle.
            player.Confirm = seat != 3;
            game->PositionPlayerData.Set(seat, player);
            players.Set(seat, player);
            engine::GameObject* seatObject = engine::GameObject::CreateUI("Seat " + std::to_string(seat), root);
            auto* plate = seatObject->AddComponent<PlayerView>();
            // The plate needs a frame rectangle, because the join test passes the seat's league
            // frame as the place its coins fly from.
            plate->LeagueFrameRect = static_cast<engine::RectTransform*>(
                engine::GameObject::CreateUI("Frame", seatObject->transform())->transform());
            game->PositionPlayer.Set(seat, ViewRef<IPlayerView>(plate));
        }
        // Lets the start of the scene pass, then clears the journal, so that sounds from the setup
        // aren't counted as flights.
        StepSeconds(0.5f);
        audio->ClearJournal();
    }

    std::string Total() const { return panel->TotalText->text(); }

    std::vector<BankHistoryItemView*> Rows() const {
        std::vector<BankHistoryItemView*> rows;
        engine::Transform* items = panel->ItemsRoot.Get();
        // Children without a row component are passed over, so other objects under the root don't
        // upset the count.
        for (int i = 0; i < items->ChildCount(); ++i)
            if (auto* row = items->GetChild(i)->gameObject()->GetComponent<BankHistoryItemView>()) rows.push_back(row);
        return rows;
    }

    // Steps in fine frames, noting the moments the coin flights start.
    std::vector<float> FlightStarts(float seconds) {
        std::vector<float> starts;
        const double t0 = engine::Time().timeAsDouble();
        // Counting starts at zero on each call, while the journal keeps running. A flight from
        // before the call would be noted again in its first frame, unless the journal was cleared.
        int seen = 0;
        const double end = t0 + seconds;
        while (engine::Time().timeAsDouble() < end) {
            engine::Engine::Instance().Step(1.0f / 400);
            const int now = audio->StartsOf("game_coins_bank_start");
            // Flights that start in the same frame each get an entry, with equal times.
            for (; seen < now; ++seen) starts.push_back(static_cast<float>(engine::Time().timeAsDouble() - t0));
        }
        return starts;
    }

    engine::RectTransform* root = nullptr;
    SearchPlayersPanel* panel = nullptr;
    ZavikGame* game = nullptr;
    SeatMap<PlayerData> players;
};

TEST_F(SearchPanelTest, ThreeStakesGiveFourRowsTheLastStillSearching) {
    BankHistory history;
    // Coins and chips differ in every stake, so a row or total taken from the wrong currency
    // shows: the chips add up to 12, the coins to 120.
    history.Items = {Stake("p1", "Name 1", 50, 5), Stake("gone", "Gone", 40, 4), Stake("p3", "Name 3", 30, 3)};
    panel->Show();
    panel->UpdatePanel(GameMode::Free, 30000, 30000, history, players, "1nvalid", nullptr, 0);
    const std::vector<BankHistoryItemView*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    struct Expect {
        std::string name, amount;
        std::shared_ptr<engine::Sprite> circle;
    };
    // p1 is seated and confirmed, "gone" is missing from the player map, and p3 is seated but not
    // confirmed. One searching row follows the three stakes.
    const Expect expected[] = {{"Name 1", "5", rows[0]->InGameCircle},
                               {"Gone", "4", rows[1]->LeftCircle},
                               {"Name 3", "3", rows[2]->WaitCircle},
                               {"Searching…", "", rows[3]->SearchCircle}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->UsernameText->text(), expected[i].name);
        EXPECT_EQ(rows[i]->AmountText->text(), expected[i].amount);
        EXPECT_EQ(rows[i]->Circle->sprite(), expected[i].circle);
    }
    EXPECT_EQ(Total(), "12") << "no source: the pot at once";
    EXPECT_EQ(panel->CurrencyImage->sprite(), panel->ChipsSprite);

    // A refresh replaces the rows.
    history.Items.pop_back();
    // With the last stake gone, two stakes and a searching row remain, and the rating game adds up
    // coins: 50 + 40 = 90.
    panel->UpdatePanel(GameMode::Rating, 30000, 30000, history, players, "1nvalid", nullptr, 0);
    // The old rows get a frame to go before the new ones are counted.
    StepFrames(1);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Total(), "90");
    EXPECT_EQ(panel->CurrencyImage->sprite(), panel->CoinsSprite);
}

TEST_F(SearchPanelTest, AJoinCountsFromTheOldPotToTheNewOneAfterTheFlight) {
    BankHistory history;
    history.Items = {Stake("p1", "Name 1", 50, 0), Stake("p2", "Name 2", 50, 0)};
    panel->Show();
    // p2 is the one joining, so the total starts without that stake, at 100 - 50 = 50. The 2.1 s
    // delay holds back both the flight and the count.
    panel->UpdatePanel(GameMode::Rating, 30000, 20000, history, players, "p2", game->PlayerAt(2)->LeagueFrame(), 2.1f);
    EXPECT_EQ(Total(), "50");
    // Stops 0.01 s short of the delay; the next 0.02 s steps across it, which pins the start
    // between 2.09 and 2.11 s.
    const std::vector<float> starts = FlightStarts(2.09f);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(Total(), "50");
    const std::vector<float> later = FlightStarts(0.02f);
    EXPECT_EQ(later.size(), 1u) << "sixteen coins fly in from the new seat at 2.1 s";
    StepSeconds(2.0f);  // 4.11 s: the 2 s count is over
    EXPECT_EQ(Total(), "100");
    EXPECT_EQ(panel->LastValue(), 100);
}

TEST_F(SearchPanelTest, ANewGameFliesEachSeatsStakeInTurnAndReturnsTheMainPlayersMoment) {
    BankHistory history;
    history.Items = {Stake("p1", "Name 1", 100, 0), Stake("nobody", "Nobody", 70, 0), Stake("p2", "Name 2", 100, 0),
                     Stake("p3", "Name 3", 100, 0)};
    panel->Show();
    // The returned 2.5 s is the moment the main player's own stake takes off, matching the first
    // start below.
    EXPECT_FLOAT_EQ(panel->UpdatePanelNewGame(GameMode::Rating, 30000, 30000, history, players), 2.5f);
    EXPECT_EQ(Total(), "0");
    const std::vector<float> starts = FlightStarts(2.99f);
    ASSERT_EQ(starts.size(), 3u) << "the stake of a player without a seat flies from nowhere";
    // Starts are 0.05 s apart, and the 0.004 s tolerance is just over one 2.5 ms frame. The
    // unseated player comes second in the history, yet p2 still flies at 2.55 s, so a skipped
    // stake takes up no slot.
    EXPECT_NEAR(starts[0], 2.5f, 0.004f);
    EXPECT_NEAR(starts[1], 2.55f, 0.004f);
    EXPECT_NEAR(starts[2], 2.6f, 0.004f);
    EXPECT_EQ(Total(), "0");
    StepSeconds(0.6f);  // 3.59 s: half way through the 1.15 s count
    // Only a value strictly between the ends is asked for, which holds whatever curve the count
    // follows.
    const int halfway = std::stoi(Total());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 300);
    StepSeconds(0.6f);  // 4.19 s
    // Three seated stakes of 100; the 70 of the unseated player is not in the total.
    EXPECT_EQ(Total(), "300");

    game->SinglePlayer = true;
    // In a single-player game there is no flight to wait for, so the returned moment is 0.
    EXPECT_FLOAT_EQ(panel->UpdatePanelNewGame(GameMode::Rating, 30000, 30000, history, players), 0);
}

TEST_F(SearchPanelTest, TheBarStartsAtTheShareLeftAndHidingCountsThePotAway) {
    BankHistory history;
    history.Items = {Stake("p1", "Name 1", 60, 0)};
    panel->Show();
    // 12000 of 30000 ms are left, so the bar opens at 0.4 of its full width and has to be empty 12
    // s later.
    panel->UpdatePanel(GameMode::Rating, 30000, 12000, history, players, "1nvalid", nullptr, 0);
    StepFrames(1);
    const float start = panel->Timer->SizeDeltaStart.x;
    // The full width is the canvas's, not the width at which the bar opens.
    EXPECT_FLOAT_EQ(start, root->GetComponent<engine::Canvas>()->size().x);
    EXPECT_NEAR(static_cast<engine::RectTransform*>(panel->Timer->transform())->sizeDelta().x, 0.4f * start, 2);
    StepSeconds(12.1f);
    EXPECT_NEAR(static_cast<engine::RectTransform*>(panel->Timer->transform())->sizeDelta().x, 0, 1e-3);

    panel->Hide();
    // The panel counts as closed at once, though its content stays active until the slide is over.
    EXPECT_FALSE(panel->IsOpen());
    StepSeconds(0.25f);
    // Hiding counts from 60 to 0 within 0.55 s; at 0.25 s the total has to be on its way.
    const int counting = std::stoi(Total());
    EXPECT_GT(counting, 0);
    EXPECT_LT(counting, 60);
    StepSeconds(0.3f);
    EXPECT_EQ(Total(), "0");
    StepSeconds(5);
    EXPECT_FALSE(panel->Content->activeSelf()) << "hidden once slid away";
    panel->Hide();  // closed already: nothing
    panel->Show();
    EXPECT_TRUE(panel->Content->activeSelf());
    panel->SetDefaultState();
    EXPECT_FALSE(panel->Content->activeSelf());
}

TEST_F(SearchPanelTest, TheSearchingRingTurnsAndPulsesUntilItIsHidden) {
    engine::GameObject* seat = engine::GameObject::CreateUI("Empty seat", root);
    // Kept inactive while the parts are bound, so that the animation first wakes with its ring,
    // image and caption in place.
    seat->SetActive(false);
    auto* ring =
        static_cast<engine::RectTransform*>(engine::GameObject::CreateUI("Ring", seat->transform())->transform());
    auto* dummy = engine::GameObject::CreateUI("Dummy", seat->transform())->AddComponent<engine::Image>();
    auto* caption = engine::GameObject::CreateUI("Caption", seat->transform())->AddComponent<engine::Text>();
    auto* anim = seat->AddComponent<PlayerSearchAnim>();
    anim->Ring = ring;
    anim->Dummy = dummy;
    anim->SearchingText = caption;
    seat->SetActive(true);
    EXPECT_NEAR(dummy->alpha(), 0.8f, 1e-4);
    // An eighth of a turn, 45 degrees. The alphas swing once every two such steps: low at odd
    // steps, back at 0.8 at even ones.
    const float step = PlayerSearchAnim::kDuration / 8;
    struct Moment {
        float at, angle, dummy, caption;
    };
    // Times are measured from activation. At seven steps the ring has turned 7 * 45 = 315 degrees
    // and, the step being odd, both alphas are at their low end.
    const Moment moments[] = {
        {step, 45, 0.5f, 0.6f}, {2 * step, 90, 0.8f, 0.8f}, {4 * step, 180, 0.8f, 0.8f}, {7 * step, 315, 0.5f, 0.6f}};
    float now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // Only the difference to the previous moment is stepped, as the animation runs on between
        // the checks.
        StepSeconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(ring->localRotation().z, m.angle, 1.5f);
        EXPECT_NEAR(dummy->alpha(), m.dummy, 0.01f);
        EXPECT_NEAR(caption->alpha(), m.caption, 0.01f);
    }
    StepSeconds(PlayerSearchAnim::kDuration);  // a full turn later it is back where it was
    // The remainder makes the check hold whether the angle wraps at 360 or keeps growing to 675.
    EXPECT_NEAR(std::fmod(ring->localRotation().z, 360.0f), 315, 1.5f);
    seat->SetActive(false);
    // Hiding stops the ring where it stands: two seconds change nothing, and showing the seat
    // again sets it turning.
    const float paused = ring->localRotation().z;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(ring->localRotation().z, paused);
    seat->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_NE(ring->localRotation().z, paused);
}

TEST_F(SearchPanelTest, TheWaitingCaptionBreathesASecondEachWay) {
    engine::GameObject* object = engine::GameObject::CreateUI("Waiting", root);
    // Inactive until the text is bound, as the pulse starts on activation and needs its target by
    // then.
    object->SetActive(false);
    auto* text = object->AddComponent<engine::Text>();
    auto* pulse = object->AddComponent<PlayerWaitingPulsation>();
    pulse->Text = text;
    object->SetActive(true);
    EXPECT_NEAR(text->alpha(), 0.75f, 1e-4);
    StepSeconds(0.5f);
    // Halfway down from 0.75 to 0.5, the alpha is at the middle value 0.625.
    EXPECT_NEAR(text->alpha(), 0.625f, 0.01f);
    StepSeconds(0.5f);
    EXPECT_NEAR(text->alpha(), 0.5f, 0.01f);
    StepSeconds(1);
    // Two seconds in, one full breath is over; the next second has to go down again.
    EXPECT_NEAR(text->alpha(), 0.75f, 0.01f);
    StepSeconds(1);
    EXPECT_NEAR(text->alpha(), 0.5f, 0.01f) << "it loops";
    object->SetActive(false);
    StepSeconds(0.5f);
    // Had the pulse run on while hidden, this half second would have brought the alpha back up to
    // 0.625.
    EXPECT_NEAR(text->alpha(), 0.5f, 0.01f) << "paused while hidden";
}

}  // namespace
}  // namespace zavik::test
