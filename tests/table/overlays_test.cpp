// The reconnect and lost-control overlays and the in-game menu as the table builds them, driven
// through the real controller with a scripted channel: the overlays yield to the menu, the seat is
// taken back once, a failed join leaves once, and the menu's slots and veil behave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "rules/IGameChannel.h"
#include "rules/records/JoinResultDTO.h"
#include "support/EngineFixture.h"
#include "table/GameMenuAnimations.h"
#include "table/LostControlAnimations.h"
#include "table/LostControlPanel.h"
#include "table/ReconnectPanel.h"
#include "table/RecordingTableViews.h"
#include "table/TableOverlays.h"
#include "table/ZavikGame.h"
#include "table/overlays_fixture.h"

namespace zavik::test {
namespace {

// Takes the place of the way back to the main menu and counts how often it is used, so the tests
// can tell one departure from two.
class CountingExit final : public ITableExit {
public:
    int backs = 0;
    void BackToMainMenu(bool) override { ++backs; }
    void RestartGame() override {}
};

// Builds a table as seen from seat 1, with every seat from 1 to roomSize filled by a named player.
// Podium and bot control are left at their defaults; tests that need them set them on the result.
CommandDTO Snapshot(int roomSize, GamePhase phase, GameMode mode) {
    CommandDTO command;
    command.Command = Command::update_game;
    command.RoomSize = roomSize;
    command.Position = 1;
    command.GamePhase = phase;
    command.DeckSize = 36;
    command.GameMode = mode;
    command.TrumpSuit = CardSuit::suit_H;
    for (int seat = 1; seat <= roomSize; ++seat) {
        PlayerData player;
        player.Position = seat;
        player.Id = "user" + std::to_string(seat);
        player.UserName = "Player " + std::to_string(seat);
        command.PositionPlayer.Set(seat, player);
    }
    return command;
}

// Builds the real overlays and menu around a real game, with only the channel, the views and the
// exit replaced. Tests drive it through the game's callbacks or the panels and read the panels'
// state afterwards.
class OverlaysTest : public EngineFixture {
protected:
    // Order matters here: the channel and the views are attached to the game before the overlays
    // are built on it, and the menu comes last because it takes the finished overlays.
    void SetUp() override {
        EngineFixture::SetUp();
        game = engine::GameObject::Create("ZavikGame")->AddComponent<ZavikGame>();
        game->GameplayContent = engine::GameObject::Create("GameplayContent");
        game->ChannelOverride = &channel;
        views = std::make_unique<RecordingTableViews>(*game);
        ITableExit::SetCurrent(&exit);

        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        menuButton = engine::GameObject::CreateUI("MenuButton", canvas->transform());
        menuButton->AddComponent<engine::Button>();
        overlays = BuildTableOverlays(canvas->transform(), static_cast<engine::RectTransform*>(menuButton->transform()),
                                      *game);
        menu = BuildGameMenu(canvas->transform(), menuButton, overlays, *game);
    }
    // The exit is a member of this fixture, so it is unregistered before it goes away. The views
    // were built on the game and are released before the base class tears the engine down.
    void TearDown() override {
        ITableExit::ClearCurrent(&exit);
        views.reset();
        EngineFixture::TearDown();
    }

    // Brings the table to a joined state: the channel's answer is set first, then the game id, the
    // initialization and a successful join. It may be called again on the same game once the table
    // has been left.
    void Start(const CommandDTO& snapshot, bool singlePlayer = false) {
        held = snapshot;
        // The callback reads held when it is called, not when it is set, so a test can edit held
        // and have the next snapshot request deliver the change.
        channel.onUpdateGame = [this] { game->UpdateGame(held); };
        game->SetGameId(singlePlayer, "g1", "", true, 0, 0);
        game->StartInitialization();
        game->JoinResult(JoinResultDTO(true, std::nullopt));
    }

    // The label's current text, or an empty string when there is no label, so a comparison fails
    // instead of crashing.
    std::string Message() const {
        const engine::Text* text = overlays.Reconnect->Message.Get();
        return text ? text->text() : "";
    }
    // Expected texts are looked up by their term, so the tests hold whatever wording or language
    // is loaded.
    static std::string Term(const char* term) { return engine::Localization::Instance().GetTranslation(term); }

    ZavikGame* game = nullptr;
    CountingChannel channel;
    CountingExit exit;
    CommandDTO held;
    std::unique_ptr<RecordingTableViews> views;
    engine::GameObject* menuButton = nullptr;
    TableOverlays overlays;
    GameMenuAnimations* menu = nullptr;
};

// Covers a second loss of the connection while the label still holds the words of the first.
// Checking the text after the menu closes shows that it was set anew and not merely uncovered.
TEST_F(OverlaysTest, ASocketLossUnderTheMenuWaitsForItAndThenSaysConnecting) {
    Start(Snapshot(2, GamePhase::Action, GameMode::Rating));
    // An earlier reconnection that ended with the seat back leaves its last words in the label.
    game->OnConnetionClosed();
    ASSERT_TRUE(overlays.Reconnect->IsOpen());
    overlays.Reconnect->BackToTheGame();
    // Gives the closing of the first reconnection time to finish before the menu enters the scene.
    StepSeconds(0.6f);
    ASSERT_EQ(Message(), Term("GamePlay/LostControl/BackToTheGame"));

    menu->Show();
    game->OnConnetionClosed();
    // The panel separates being wanted from being visible: under the menu it stays hidden, but it
    // remembers that it should be open.
    EXPECT_FALSE(overlays.Reconnect->IsOpen());
    EXPECT_TRUE(overlays.Reconnect->ShouldBeOpen());

    menu->Hide();
    EXPECT_TRUE(overlays.Reconnect->IsOpen());
    EXPECT_EQ(Message(), Term("GamePlay/LostControl/Connecting"));

    // A snapshot with a bot in the seat switches to the lost-control overlay at once.
    held.PositionPlayer.Find(1)->ControlledByBot = true;
    // The request is answered at once with the edited snapshot, so the switch between the overlays
    // can be checked without stepping time.
    game->GetUpdateGame();
    EXPECT_FALSE(overlays.Reconnect->IsOpen());
    EXPECT_TRUE(overlays.LostControl->IsOpen());
}

// Closing the menu over a lost seat counts as asking for it back. The wish is used up by that, so
// the next opening and closing of the menu sends nothing more.
TEST_F(OverlaysTest, ClosingTheMenuOverALostSeatAsksForItOnce) {
    Start(Snapshot(2, GamePhase::Action, GameMode::Rating));
    overlays.LostControl->Show();
    ASSERT_TRUE(overlays.LostControl->IsOpen());

    menu->Show();
    EXPECT_FALSE(overlays.LostControl->IsOpen());
    // Opening the menu only hides the overlay; the request belongs to the closing.
    EXPECT_EQ(channel.recoverRequests, 0);
    menu->Hide();
    EXPECT_EQ(channel.recoverRequests, 1);
    EXPECT_FALSE(overlays.LostControl->IsOpen());
    EXPECT_FALSE(overlays.LostControl->ShouldBeOpen());

    // The count stays at 1 because the overlay is no longer wanted after the first request.
    menu->Show();
    menu->Hide();
    EXPECT_EQ(channel.recoverRequests, 1);
    // Half a second passes to make sure that no delayed animation brings the overlay back.
    StepSeconds(0.5f);
    EXPECT_FALSE(overlays.LostControl->IsOpen());

    // Wanted while the menu is open: nothing shows until it closes, which asks once more.
    menu->Show();
    overlays.LostControl->Show();
    EXPECT_FALSE(overlays.LostControl->IsOpen());
    menu->Hide();
    EXPECT_EQ(channel.recoverRequests, 2);
}

// The leave is delayed by a second, and a reset within that time must cancel it. Steps of 0.9 s
// and 0.5 s check both sides: nothing at 0.9 s, and one leave or none at 1.4 s.
TEST_F(OverlaysTest, AFailedJoinLeavesOnceASecondLaterUnlessTheTableIsResetFirst) {
    struct Case {
        bool resetWithinTheSecond;
        int leaves;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        exit.backs = 0;
        Start(Snapshot(2, GamePhase::Action, GameMode::Rating));
        game->OnConnetionClosed();
        overlays.Reconnect->JoinError();
        EXPECT_EQ(Message(), Term("GamePlay/LostControl/CantJoin"));
        StepSeconds(0.9f);
        EXPECT_EQ(exit.backs, 0);
        // The reset comes after 0.9 s, while the leave is still pending, so it is the cancelling
        // that is tested and not a reset before the start.
        if (c.resetWithinTheSecond) overlays.Reconnect->HideImmediately();
        StepSeconds(0.5f);
        EXPECT_EQ(exit.backs, c.leaves) << "reset " << c.resetWithinTheSecond;
        game->LeftCallback();
    }

    // Through the controller: the refused join starts the way back at once; the overlay's leave a
    // second later is no second transition.
    exit.backs = 0;
    // A fresh game id starts a new attempt on the same game object after the loop has left its
    // table.
    game->SetGameId(false, "g2", "", true, 0, 0);
    game->StartInitialization();
    game->JoinResult(JoinResultDTO(false, std::string("gone")));
    EXPECT_EQ(exit.backs, 1);
    // Waits well past the overlay's one second, so a second call to the exit would have been
    // counted by now.
    StepSeconds(1.5f);
    EXPECT_EQ(exit.backs, 1);
}

// The slot appears in an offline game, or in a rating game that the player has finished. A
// finished game in a free room does not offer it.
TEST_F(OverlaysTest, TheMenuShowsTheNewGameSlotOnlyWhereANewGameCanStart) {
    struct Case {
        const char* name;
        bool singlePlayer;
        GameMode mode;
        bool onPodium;
        bool fourthSlot;
    };
    const Case cases[] = {
        {"offline", true, GameMode::Free, false, true},
        {"rating, finished", false, GameMode::Rating, true, true},
        {"rating, playing", false, GameMode::Rating, false, false},
        {"free room, finished", false, GameMode::Free, true, false},
    };
    for (const Case& c : cases) {
        CommandDTO snapshot = Snapshot(3, GamePhase::Action, c.mode);
        if (c.onPodium) {
            // Seat 1 is the main player's, so an entry for it on the podium is what makes the game
            // finished for this player.
            PodiumElement first;
            first.Position = 1;
            first.Place = 1;
            snapshot.Podium.Set(1, first);
        }
        Start(snapshot, c.singlePlayer);
        menu->Show();
        // Heights of the five slots. With the new-game slot the others stand at 303, 164, 23 and
        // -257; without it they close up to 184, 44, -96 and -298. The fourth number is the same
        // in both rows because it is not compared.
        const std::array<float, 5> expected = c.fourthSlot ? std::array<float, 5>{303, 164, 23, -117.4f, -257}
                                                           : std::array<float, 5>{184, 44, -96, -117.4f, -298};
        for (std::size_t i = 0; i < 5; ++i) {
            // The fourth slot is judged by whether it is active, not by its place.
            if (i == 3) continue;
            EXPECT_FLOAT_EQ(menu->ButtonContainers[i]->anchoredPosition().y, expected[i]) << c.name << " slot " << i;
        }
        EXPECT_EQ(menu->ButtonContainers[3]->gameObject()->activeSelf(), c.fourthSlot) << c.name;
        // The menu is closed without animation before the table is left, so the next case opens it
        // from a closed state.
        menu->HideImmediately();
        game->LeftCallback();
    }
}

// One veil serves two layers: a tap closes the settings if they are shown, and only the next one
// closes the menu. It is also tapped while the menu is closed, where it must not open anything.
TEST_F(OverlaysTest, TheVeilClosesTheSettingsFirstAndThenTheMenu) {
    Start(Snapshot(2, GamePhase::Action, GameMode::Rating));
    menu->OnClickBlackout();  // closed: nothing
    EXPECT_FALSE(menu->IsOpen());

    // The menu is opened through the real button this time, which also checks that building the
    // menu hooked up the click.
    menuButton->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(menu->IsOpen());
    StepSeconds(0.4f);
    // The first button and the last group are read after 0.4 s, by when the opening must have
    // brought both to their final values.
    EXPECT_FLOAT_EQ(menu->Buttons[0]->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(menu->ButtonGroups[4]->GetAlpha(), 1);

    menu->ShowSettings();
    StepSeconds(0.5f);
    EXPECT_TRUE(menu->SettingsShown());
    EXPECT_EQ(menu->BackgroudSettings->sizeDelta(), GameMenuAnimations::kSettingsOpenSize);
    // The settings replace the main buttons: their container is faded out completely while the
    // settings are open.
    EXPECT_FLOAT_EQ(menu->ContainerGroup->GetAlpha(), 0);

    menu->OnClickBlackout();
    // Still open right after the tap, so this tap went to the settings; the buttons fade back in
    // during the next half second.
    EXPECT_TRUE(menu->IsOpen());
    StepSeconds(0.5f);
    EXPECT_FALSE(menu->SettingsShown());
    EXPECT_FLOAT_EQ(menu->ContainerGroup->GetAlpha(), 1);

    menu->OnClickBlackout();
    // The menu counts as closed at once, while its objects stay until the closing animation is
    // over. That is why they are checked only after another half second.
    EXPECT_FALSE(menu->IsOpen());
    StepSeconds(0.5f);
    EXPECT_FALSE(menu->Container->activeSelf());
    EXPECT_FALSE(menu->Blackout->gameObject()->activeSelf());
}

}  // namespace
}  // namespace zavik::test
