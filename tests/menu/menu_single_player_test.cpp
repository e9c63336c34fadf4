// The single-player tab: the seats and level it hands the table, the order of its calls, the
// stored choices.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "menu/EnumPickerData.h"
#include "menu/MainMenuButtons.h"
#include "menu/SinglePlayerPanel.h"

namespace zavik::test {
namespace {

// Runs the single-player panel against a table that records its calls, and checks what the panel
// passes on and what it saves. A test stores a panel state, opens tab 3 so that the panel reads
// it, changes fields or rule buttons, and calls StartGame. That call gives the table the game id
// and the rules at once, writes the choices to the preferences, and leaves the table's
// initialization to the menu animation that follows. The state must be stored before the panel
// opens, or the panel shows other values.
class SinglePlayerTest : public MenuSceneFixture {
protected:
    void OpenPanel() {
        parts.Buttons->OpenTab3();
        // Lets the tab change finish before a test reads the panel.
        StepSeconds(0.3f);
    }
    void Store(int seats, bool perevodnoy, int podkidnoy, int bots) {
        SinglePlayerPanelState state;
        state.RoomSizeValue = seats;
        state.Perevodnoy = perevodnoy;
        state.Podkidnoy = podkidnoy;
        state.BotsLevelValue = bots;
        Managers::Preferences()->SetSinglePlayerPanelState(state);
    }
};

TEST_F(SinglePlayerTest, TheSeatPickerValueGivesTheSeatCount) {
    // Values 0 to 4 mean two seats more than the value, so 3 gives 5. Anything outside, such as 7
    // or -1, gives 2.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {7, 2}, {-1, 2}};
    for (const auto& [value, seats] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(SinglePlayerPanel::DropDownToRoomSize(value), std::vector<int>{seats});
        parts.SeatsField->SetValue(value);
        // Cleared on every pass, so that the single entry asserted below comes from this start.
        table->params.clear();
        parts.SinglePlayer->StartGame();
        ASSERT_EQ(table->params.size(), 1u);
        EXPECT_EQ(table->params[0].roomSize, seats);
        StepSeconds(0.1f);
    }
}

TEST_F(SinglePlayerTest, StartingHandsTheTableTheGameThenTheRulesThenRunsTheRoad) {
    Store(2, false, 2, 3);
    OpenPanel();
    // The services ask the backend for their start-up data in the first seconds; the game must add
    // nothing to that.
    StepSeconds(4.0f);
    const std::size_t requests = fakeHttp->Requests().size() + fakeHttp->PendingCount();
    parts.SinglePlayer->StartGame();
    // No frame has run since StartGame, so these two calls are made directly by it, the game id
    // first.
    EXPECT_EQ(table->Names(), (std::vector<std::string>{"SetGameId", "SetSinglePlayerParams"}));
    ASSERT_EQ(table->gameIds.size(), 1u);
    const auto& id = table->gameIds[0];
    EXPECT_TRUE(id.singlePlayer);
    EXPECT_EQ(id.gameId, "game_id");
    EXPECT_EQ(id.passcode, "");
    EXPECT_FALSE(id.isRanked);
    EXPECT_EQ(id.coinsBet, 0);
    EXPECT_EQ(id.chipsBet, 0);
    const auto& rules = table->params[0];
    EXPECT_FALSE(rules.perevodnoy);
    EXPECT_EQ(rules.podkidnoy, 2);
    EXPECT_TRUE(rules.stepbystep);
    // Seat value 2 was stored, which stands for four seats; bot value 3 stands for Hard.
    EXPECT_EQ(rules.roomSize, 4);
    EXPECT_EQ(rules.deckSize, 36);
    EXPECT_EQ(rules.botLevel, BotLevel::Hard);

    // The road to the table initialises it a little over 1.1 seconds after the start, so 1.2
    // seconds is enough to see the third call.
    StepSeconds(1.2f);
    EXPECT_EQ(table->Names(), (std::vector<std::string>{"SetGameId", "SetSinglePlayerParams", "StartInitialization"}));
    EXPECT_EQ(fakeHttp->Requests().size() + fakeHttp->PendingCount(), requests);
}

TEST_F(SinglePlayerTest, TheChoicesAreStoredOnlyWhenAGameStarts) {
    Store(1, true, 1, 2);
    OpenPanel();
    EXPECT_EQ(parts.SeatsField->Value(), 1);
    EXPECT_EQ(parts.BotsField->Value(), 2);
    // From the stored state the clicks lead from 1 to 2 and from true to false, and the seats go
    // from 1 to 3. The copy read next must still hold the old three values.
    parts.SinglePlayer->OnClickPodkidnoy();
    parts.SinglePlayer->OnClickPerevodnoy();
    parts.SeatsField->SetValue(3);
    SinglePlayerPanelState stored = Managers::Preferences()->SinglePlayerPanelState();
    EXPECT_EQ(stored.RoomSizeValue, 1);
    EXPECT_EQ(stored.Podkidnoy, 1);
    EXPECT_TRUE(stored.Perevodnoy);

    parts.SinglePlayer->StartGame();
    // Read again because stored is a copy taken before the start.
    stored = Managers::Preferences()->SinglePlayerPanelState();
    EXPECT_EQ(stored.RoomSizeValue, 3);
    EXPECT_EQ(stored.Podkidnoy, 2);
    EXPECT_FALSE(stored.Perevodnoy);
    // The bot field was not touched, so the start writes back the level that was loaded.
    EXPECT_EQ(stored.BotsLevelValue, 2);
}

TEST_F(SinglePlayerTest, TheRuleButtonsCycleTheirTerms) {
    Store(0, true, 0, 0);
    OpenPanel();
    auto& localization = engine::Localization::Instance();
    // The first term is listed again at the end to show that the cycle wraps: 0, 1, 2, then 0. The
    // loop clicks after each check, four times in all.
    const std::string throwIns[] = {"MainMenu/Game/PodkidnoyNo", "MainMenu/Game/PodkidnoyKraynie",
                                    "MainMenu/Game/PodkidnoyAll", "MainMenu/Game/PodkidnoyNo"};
    for (const std::string& term : throwIns) {
        EXPECT_EQ(parts.SinglePlayer->PodkidnoyText->text(), localization.GetTranslation(term));
        parts.SinglePlayer->OnClickPodkidnoy();
    }
    EXPECT_EQ(parts.SinglePlayer->PerevodnoyText->text(), localization.GetTranslation("MainMenu/Game/PerevodnoyYes"));
    parts.SinglePlayer->OnClickPerevodnoy();
    EXPECT_EQ(parts.SinglePlayer->PerevodnoyText->text(), localization.GetTranslation("MainMenu/Game/PerevodnoyNo"));
    // The alignment follows the writing direction of the language, left here and right once Arabic
    // is set below.
    EXPECT_EQ(parts.SinglePlayer->PerevodnoyText->horizontalAlignment(), engine::HorizontalAlignment::Left);

    ASSERT_TRUE(localization.SetCurrentLanguage("Arabic"));
    EXPECT_TRUE(parts.SinglePlayer->PerevodnoyText->isRightToLeftText());
    EXPECT_EQ(parts.SinglePlayer->PerevodnoyText->horizontalAlignment(), engine::HorizontalAlignment::Right);
}

TEST_F(SinglePlayerTest, StoredValuesThatNameNoOptionShowAndPlayTwoSeatsAndRandomBots) {
    // Neither 7 seats nor level 9 is an option of its picker.
    Store(7, true, 1, 9);
    // The capture has to exist before the panel opens, since the warnings are written while the
    // stored state is read.
    engine::test::LogCapture log;
    OpenPanel();
    EXPECT_EQ(log.Count("bot level 9"), 1);
    EXPECT_EQ(log.Count("seat value 7"), 1);
    EXPECT_EQ(parts.SeatsField->CurrentValue->text(), "2");
    EXPECT_EQ(parts.BotsField->CurrentValue->text(),
              engine::Localization::Instance().GetTranslation("MainMenu/BotLevel/Random"));
    parts.SinglePlayer->StartGame();
    ASSERT_EQ(table->params.size(), 1u);
    EXPECT_EQ(table->params[0].roomSize, 2);
    EXPECT_EQ(table->params[0].botLevel, BotLevel::Random);
    // The count covers opening and starting together, so StartGame must not report the bad level a
    // second time.
    EXPECT_EQ(log.Count("bot level"), 1) << "one line for the bad value";
}

TEST_F(SinglePlayerTest, ABotValueThatNamesNoLevelReadsAsRandom) {
    const std::pair<int, BotLevel> cases[] = {{0, BotLevel::Random}, {1, BotLevel::Simple}, {2, BotLevel::Medium},
                                              {3, BotLevel::Hard},   {4, BotLevel::Random}, {-1, BotLevel::Random}};
    // Levels 1 to 3 have names of their own; 0, 4 and -1 all end at Random, so a damaged value
    // still gives a playable game.
    for (const auto& [value, level] : cases) EXPECT_EQ(SinglePlayerPanel::ToBotLevel(value), level) << value;
}

}  // namespace
}  // namespace zavik::test
