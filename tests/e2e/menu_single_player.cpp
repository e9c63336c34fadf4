// The menu of the scene "main" driven by the pointer, as a player would: the menu flies in, tab 3
// opens, the seats and the bots are picked in the option popup, both rules are changed, play is
// pressed; the table is handed exactly those rules and is initialised at the transition's
// initialisation step (a recording table; then the scene's own, whose offline match the main seat
// plays to its end); the way back restores the menu. A PNG of each step is written to
// e2e-shots/menu_single_player/ under the working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "menu/EnumPicker.h"
#include "menu/EnumPickerData.h"
#include "menu/EnumPickerItem.h"
#include "menu/MainMenuButtons.h"
#include "menu/MenuSceneFixture.h"
#include "menu/SinglePlayerPanel.h"
#include "rules/IGameChannel.h"
#include "rules/records/CommandDTO.h"
#include "support/TablesSupport.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// Time moves only when a test steps frames, so the tests wait for animations by stepping and
// compare moments taken with Now(). Input goes through the event system at screen positions, which
// means that an object must be visible and in its place when it is tapped.
class MenuSinglePlayer : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
        ASSERT_NE(renderer, nullptr);
        shots = std::filesystem::current_path() / "e2e-shots" / "menu_single_player";
        std::filesystem::create_directories(shots);
    }

    // Presses and releases the pointer over the middle of the object's picture.
    static void Tap(engine::GameObject* object) {
        // A fatal assertion in a helper leaves the helper only; the test itself goes on after a
        // failed Tap.
        ASSERT_NE(object, nullptr);
        auto* graphic = object->GetComponent<engine::Graphic>();
        ASSERT_NE(graphic, nullptr) << object->Name();
        // The canvases as the pointer will meet them (a resized screen refits them).
        engine::Canvas::ForceUpdateCanvases();
        // Corners 0 and 2 lie opposite each other, so half their sum is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        engine::Vec2 corners[4];
        graphic->WorldCorners(corners);
        engine::EventSystem::Current().Tap((corners[0] + corners[2]) * 0.5f);
        // The frame lets the tap take effect before the caller looks. It also means that a time
        // read after Tap is already one frame past the press.
        StepFrames(1);
    }

    // Draws the frame, writes it and checks that it is a picture rather than an empty screen.
    void Shot(const std::string& name) {
        scene.Render(*renderer);
        renderer->EndFrame();
        const std::filesystem::path file = shots / (name + ".png");
        ASSERT_TRUE(renderer->SaveScreenshot(file.string())) << file;
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        std::set<uint32_t> colours;
        // Every ninth pixel in both directions is enough to tell a picture from an empty screen:
        // 84 by 149 samples for 750 by 1334 pixels.
        for (int y = 0; y < h; y += 9)
            for (int x = 0; x < w; x += 9) {
                // Four bytes make up a pixel. The first three are packed into one number and the
                // fourth is ignored, so colours that differ just in it count as one.
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                colours.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
            }
        // Only the count is kept here. An evenly filled screen gives 1, and tests that care
        // compare the count with a threshold of their own.
        lastColours = colours.size();
    }

    // Rows count from 0. The popup is shared by the fields, so the field has to be tapped first to
    // fill it with its own options, and OK confirms the tapped row.
    void PickRow(EnumPickerData* field, int row) {
        Tap(field->gameObject());
        // The popup needs time to open; Tap aims at where the row is at that moment.
        StepSeconds(0.7f);
        EnumPickerItem* item = parts.Picker->Items[static_cast<size_t>(row)].Get();
        ASSERT_TRUE(item->gameObject()->activeInHierarchy());
        Tap(item->gameObject());
        Tap(parts.PickerOkButton);
        StepSeconds(0.1f);
    }

    // Declared before the scene renderer, so it is destroyed after it.
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::SceneRenderer scene;
    std::filesystem::path shots;
    size_t lastColours = 0;
};

// The recording table stands in for the game here, so the test can check what the menu hands over
// and when. The times after the press and after the exit are counted from the moments stored in
// pressed and left.
TEST_F(MenuSinglePlayer, AnOfflineMatchStartsFromTheMenuWithThePickedRulesAndTheWayBackRestoresIt) {
    MenuAnimations::Instance()->ShowMenu();
    StepSeconds(1.5f);
    Shot("1_menu_tab1");
    EXPECT_GT(lastColours, 20u);

    Tap(parts.Tab3Header);
    StepSeconds(0.4f);
    ASSERT_TRUE(parts.Buttons->Content3->activeSelf());
    ASSERT_FALSE(parts.Buttons->Content1->activeSelf());
    Shot("2_menu_tab3");

    // The seats are picked step by step instead of with PickRow, so that the rows can be checked
    // while the popup is open.
    Tap(parts.SeatsField->gameObject());
    StepSeconds(0.7f);
    EXPECT_TRUE(parts.Picker->Items[4]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(parts.Picker->Items[5]->gameObject()->activeInHierarchy()) << "five seat options, 2 to 6";
    Shot("3_seat_picker");
    Tap(parts.Picker->Items[2]->gameObject());
    Tap(parts.PickerOkButton);
    StepSeconds(0.1f);
    // The value is the row, not the number of seats: options start at 2, so row 2 reads "4".
    EXPECT_EQ(parts.SeatsField->Value(), 2);
    EXPECT_EQ(parts.SeatsField->CurrentValue->text(), "4");
    EXPECT_FALSE(parts.Picker->Items[0]->gameObject()->activeInHierarchy()) << "the popup closed";

    PickRow(parts.BotsField, 3);
    EXPECT_EQ(parts.BotsField->Value(), 3);

    // One tap on each rule; the table must then receive podkidnoy 2 and perevodnoy false.
    Tap(parts.PodkidnoyButton);
    Tap(parts.PerevodnoyButton);
    Shot("4_rules_picked");

    // Forgets the calls made so far, so that the counts below belong to this match.
    table->calls.clear();
    Tap(parts.PlayButton);
    const double pressed = Now();
    // The game id and the rules arrive with the press itself, while the initialisation must still
    // be outstanding.
    ASSERT_EQ(table->gameIds.size(), 1u);
    EXPECT_TRUE(table->gameIds[0].singlePlayer);
    EXPECT_EQ(table->gameIds[0].gameId, "game_id");
    ASSERT_EQ(table->params.size(), 1u);
    EXPECT_EQ(table->params[0].roomSize, 4);
    EXPECT_EQ(table->params[0].botLevel, BotLevel::Hard);
    EXPECT_EQ(table->params[0].podkidnoy, 2);
    EXPECT_FALSE(table->params[0].perevodnoy);
    EXPECT_EQ(table->params[0].deckSize, 36);
    EXPECT_EQ(table->Count("StartInitialization"), 0);

    StepUntil(pressed, 0.7);
    Shot("5_transition");
    // The initialisation is due at about 1.1333 seconds, so 1.2 lies just behind it and the call
    // must have come exactly once.
    StepUntil(pressed, 1.2);
    ASSERT_EQ(table->Count("StartInitialization"), 1);
    // The tap's frame already ran a frame of the road.
    EXPECT_GE(table->TimeOf("StartInitialization") - pressed, 1.1333 - kFrame - 1e-4);
    StepUntil(pressed, 3.6);
    EXPECT_TRUE(parts.GamePlay->activeSelf());
    EXPECT_FALSE(Named("Tabs")->activeSelf());
    Shot("6_table");

    // The table leaves the game.
    ITableExit::Current()->BackToMainMenu(false);
    const double left = Now();
    // The extra frame gives a step that falls on the boundary time to run.
    StepUntil(left, 0.5 + kFrame);
    EXPECT_EQ(table->Count("LeftCallback"), 1);
    StepUntil(left, 1.3 + kFrame);
    EXPECT_TRUE(Named("Tabs")->activeSelf());
    EXPECT_TRUE(Named("Background")->activeSelf());
    EXPECT_FALSE(parts.GamePlay->activeSelf());
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
    Shot("7_menu_after");

    // The preferences keep the picker rows, not the rules made from them: 2 is stored for four
    // seats and 3 for the Hard bots.
    const SinglePlayerPanelState stored = Managers::Preferences()->SinglePlayerPanelState();
    EXPECT_EQ(stored.RoomSizeValue, 2);
    EXPECT_EQ(stored.BotsLevelValue, 3);
    EXPECT_EQ(stored.Podkidnoy, 2);
    EXPECT_FALSE(stored.Perevodnoy);
}

TEST_F(MenuSinglePlayer, TheSceneTablePlaysTheOfflineMatchWithThePickedRulesToItsEndAndLeavesBackToTheMenu) {
    // The scene's own table controller in place of the recording one.
    table.reset();
    ZavikGame* game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);
    // From here the play button reaches the scene's own game instead of the recorder.
    ITableEntry::SetCurrent(game);

    MenuAnimations::Instance()->ShowMenu();
    StepSeconds(1.5f);
    Tap(parts.Tab3Header);
    StepSeconds(0.4f);
    PickRow(parts.SeatsField, 2);
    PickRow(parts.BotsField, 3);
    Tap(parts.PodkidnoyButton);
    Tap(parts.PerevodnoyButton);

    // Must exist before the press, because the line it is searched for below is logged during the
    // transition.
    engine::test::LogCapture log;
    Tap(parts.PlayButton);
    const double pressed = Now();
    EXPECT_TRUE(game->SinglePlayer);
    EXPECT_EQ(game->GameId, "game_id");
    // 1.1 seconds is just short of the initialisation at 1.1333, so the counter must still be 0;
    // the next step crosses that moment and it becomes 1.
    StepUntil(pressed, 1.1);
    EXPECT_EQ(game->MatchCounter(), 0) << "initialised only at the transition's step";
    StepUntil(pressed, 1.1333 + kFrame);
    EXPECT_EQ(game->MatchCounter(), 1);
    EXPECT_TRUE(log.Contains("Single Player: True, bot level: Hard"));

    StepSeconds(6.0f);
    EXPECT_TRUE(game->IsGamePlayActive());
    ASSERT_TRUE(game->LastCommand().has_value()) << "the offline match sent its first snapshot";
    // A reference into the game's last command, so these checks are made before more frames run.
    const CommandDTO& snapshot = *game->LastCommand();
    EXPECT_EQ(snapshot.RoomSize, 4);
    EXPECT_EQ(snapshot.DeckSize, 36);
    EXPECT_EQ(snapshot.Podkidnoy, 2);
    EXPECT_FALSE(snapshot.Perevodnoy);
    EXPECT_TRUE(snapshot.StepByStep);
    EXPECT_EQ(snapshot.PositionPlayer.size(), 4u);
    Shot("8_scene_table");

    // The main seat plays the first legal move of each of its turns until the game is done.
    GamePhase phase = snapshot.GamePhase;
    // The limit turns a match that gets stuck into a failure after the loop instead of an endless
    // test.
    for (int step = 0; step < 20000 && phase != GamePhase::GameDone; ++step) {
        StepFrames(6);
        game->GetUpdateGame();
        ASSERT_TRUE(game->LastCommand().has_value());
        const CommandDTO& last = *game->LastCommand();
        phase = last.GamePhase;
        // Without a move for the main seat, the loop just lets more frames pass so that the bots
        // can play.
        const std::optional<ChosenMove> move = ChooseMove(last, last.Position);
        if (!move) continue;
        IGameChannel* channel = game->Channel();
        ASSERT_NE(channel, nullptr);
        // The move names its card by id, while the channel takes the card itself, so it is looked
        // up in the hand. For grab and pass it stays at its default and isn't used.
        CardValue card;
        for (const CardValue& c : last.GetHand(last.Position))
            if (c.Id.view() == move->CardId) card = c;
        // A move has one kind, so at most one of these four calls is made in a round of the loop.
        if (move->Kind == Command::hit) channel->HitCard(card);
        if (move->Kind == Command::cover) channel->CoverCard(card, move->Slot);
        if (move->Kind == Command::grab) channel->GrabCards();
        if (move->Kind == Command::pass) channel->Pass();
    }
    ASSERT_EQ(phase, GamePhase::GameDone);
    EXPECT_EQ(game->LastCommand()->RoomSize, 4);
    Shot("9_game_done");

    game->LeaveGame();
    const double left = Now();
    StepUntil(left, 1.3 + kFrame);
    EXPECT_FALSE(game->IsGamePlayActive());
    EXPECT_TRUE(Named("Tabs")->activeSelf());
    EXPECT_TRUE(Named("Background")->activeSelf());
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
    Shot("10_menu_after_the_match");
}

// The language is set before the menu is shown. Text direction and alignment are checked
// separately, since a label could have one without the other, and the popup's title is checked
// once it is open.
TEST_F(MenuSinglePlayer, TheSinglePlayerTabReadsRightToLeftInArabic) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("Arabic"));
    MenuAnimations::Instance()->ShowMenu();
    StepSeconds(1.5f);
    Shot("ar_1_menu_tab1");
    Tap(parts.Tab3Header);
    StepSeconds(0.4f);
    ASSERT_TRUE(parts.Buttons->Content3->activeSelf());
    EXPECT_TRUE(parts.SinglePlayer->PodkidnoyText->isRightToLeftText());
    EXPECT_EQ(parts.SinglePlayer->PodkidnoyText->horizontalAlignment(), engine::HorizontalAlignment::Right);
    EXPECT_EQ(parts.Buttons->Label3->horizontalAlignment(), engine::HorizontalAlignment::Right);
    Shot("ar_2_menu_tab3");
    Tap(parts.BotsField->gameObject());
    StepSeconds(0.7f);
    EXPECT_EQ(parts.Picker->Title->horizontalAlignment(), engine::HorizontalAlignment::Right);
    Shot("ar_3_bot_picker");
}

// The counterpart to the Arabic test: text runs left to right, and the rule's label must equal the
// translation looked up by its key.
TEST_F(MenuSinglePlayer, TheSinglePlayerTabInRussian) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("Russian"));
    MenuAnimations::Instance()->ShowMenu();
    StepSeconds(1.5f);
    Tap(parts.Tab3Header);
    StepSeconds(0.4f);
    ASSERT_TRUE(parts.Buttons->Content3->activeSelf());
    EXPECT_FALSE(parts.SinglePlayer->PodkidnoyText->isRightToLeftText());
    EXPECT_EQ(parts.SinglePlayer->PodkidnoyText->horizontalAlignment(), engine::HorizontalAlignment::Left);
    EXPECT_EQ(parts.SinglePlayer->PodkidnoyText->text(),
              engine::Localization::Instance().GetTranslation("MainMenu/Game/PodkidnoyKraynie"));
    Shot("ru_menu_tab3");
    PickRow(parts.BotsField, 0);
    Shot("ru_menu_bots_picked");
}

TEST_F(MenuSinglePlayer, TheMenuFitsAWideWindow) {
    // The screen and the renderer are resized together and before the menu appears, so that layout
    // and picture agree on 1600 by 900.
    engine::Screen::SetSize(1600, 900);
    renderer->ResizeHeadless(1600, 900);
    MenuAnimations::Instance()->ShowMenu();
    StepSeconds(1.5f);
    Tap(parts.Tab3Header);
    StepSeconds(0.4f);
    ASSERT_TRUE(parts.Buttons->Content3->activeSelf());
    // Corner 0 holds the smallest coordinates and corner 2 the largest, so these four comparisons
    // keep the whole rectangle within the window.
    for (engine::GameObject* object : {parts.PlayButton, parts.Tab1Header, Named("Top")}) {
        engine::Vec2 corners[4];
        object->GetComponent<engine::Graphic>()->WorldCorners(corners);
        EXPECT_GE(corners[0].x, 0) << object->Name();
        EXPECT_GE(corners[0].y, 0) << object->Name();
        EXPECT_LE(corners[2].x, 1600) << object->Name();
        EXPECT_LE(corners[2].y, 900) << object->Name();
    }
    Shot("wide_menu_tab3");
    EXPECT_GT(lastColours, 20u);
}

}  // namespace
}  // namespace zavik::test
