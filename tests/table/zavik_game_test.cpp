// The table controller against recording views and a scripted channel: seat mapping, the phase
// gates of the full redraw, the skin sequence, pause and resume, join failures, leaving and bad
// snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backend/records/ErrorDTO.h"
#include "economy/CurrencyCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "rules/IGameChannel.h"
#include "rules/records/JoinResultDTO.h"
#include "support/EngineFixture.h"
#include "table/BankView.h"
#include "table/GamePlayDlcController.h"
#include "table/RecordingTableViews.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// A channel that counts what the controller asks of it; the test answers.
class ScriptedChannel final : public IGameChannel {
public:
    // Journal of the requests the controller sends out, in call order. UpdateGame is left out of
    // it and counted in updateRequests instead, and the calls that merely return Done leave no
    // trace here.
    std::vector<std::string> calls;
    int updateRequests = 0;
    // Runs inside UpdateGame, so a snapshot set up here reaches the controller before its own
    // request has returned. While it is empty, as in the failed-join tests, a request is counted
    // and gets no answer.
    std::function<void()> onUpdateGame;

    ChannelResult Init(const std::string& gameId, const std::string&) override {
        calls.push_back("Init " + gameId);
        return ChannelResult::Done;
    }
    ChannelResult InitSinglePlayer(const std::string& gameId, bool, int, bool, int, int, BotLevel) override {
        calls.push_back("InitSinglePlayer " + gameId);
        return ChannelResult::Done;
    }
    void Terminate() override { calls.push_back("Terminate"); }
    void GetDraw() override { calls.push_back("GetDraw"); }
    // The count goes up before the answer runs, so a request the controller makes while handling
    // that answer is counted in the right order as well.
    void UpdateGame() override {
        ++updateRequests;
        if (onUpdateGame) onUpdateGame();
    }
    void HitCard(const CardValue&) override { calls.push_back("HitCard"); }
    void Passing(const CardValue&) override { calls.push_back("Passing"); }
    void CoverCard(const CardValue&, int) override { calls.push_back("CoverCard"); }
    void Pass() override { calls.push_back("Pass"); }
    void GrabCards() override { calls.push_back("GrabCards"); }
    void FillCards() override { calls.push_back("FillCards"); }
    ChannelResult RecoverControl() override { return ChannelResult::Done; }
    ChannelResult ForceStart() override { return ChannelResult::Done; }
    ChannelResult ForceFinish(int) override { return ChannelResult::Done; }
    ChannelResult Kick(const std::string&) override { return ChannelResult::Done; }
    ChannelResult Confirm() override { return ChannelResult::Done; }
    void LeaveChannel() override { calls.push_back("LeaveChannel"); }
    void ChatMessage(const std::string&, const std::string&) override {}
    void PrepareNewGame() override {}
    void SetTimeScale(double) override {}
    ChannelResult SendGift(const std::string&, const std::string&, int, bool, bool, bool) override {
        return ChannelResult::Done;
    }
};

// A skin applier whose deck answers only when the test says so.
class ManualSkins final : public GamePlayDlcController {
public:
    // Deck callbacks not yet answered. Its size tells a test how many deck requests are waiting at
    // that moment.
    std::vector<std::function<void(bool)>> pending;
    std::vector<std::string> tables;

    void SetTable(const std::string& codename) override { tables.push_back(codename); }
    void SetDeck(const std::string&, std::function<void(bool)> finished) override {
        pending.push_back(std::move(finished));
    }
    // The list is moved out before any callback runs, because a callback can make the controller
    // ask for a deck again. The first redraw in the Search phase does so: its new request lands in
    // the emptied list and waits for the next Answer instead of changing the vector under the
    // loop.
    void Answer(bool success) {
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& callback : callbacks) callback(success);
    }
};

// Records the way back but performs none, so it never calls LeftCallback by itself. A match that
// was left stays in its leaving state until the test calls LeftCallback.
class CountingExit final : public ITableExit {
public:
    // One entry for each transition, holding its leaveJoinRoom flag. Comparing it with a
    // one-element vector therefore checks the number of transitions and the flag together.
    std::vector<bool> backs;
    int restarts = 0;
    void BackToMainMenu(bool leaveJoinRoom) override { backs.push_back(leaveJoinRoom); }
    void RestartGame() override { ++restarts; }
};

// Builds a snapshot with a human player on every seat from 1 to roomSize: Snapshot(3, 2, phase)
// seats user1, user2 and user3 with user2 as the own player. The Deck and Muck lists are not
// filled although DeckSize is 36, so a test that needs cards resizes them itself.
CommandDTO Snapshot(int roomSize, int position, GamePhase phase) {
    CommandDTO command;
    command.Command = Command::update_game;
    command.RoomSize = roomSize;
    command.Position = position;
    command.GamePhase = phase;
    command.DeckSize = 36;
    command.GameMode = GameMode::Rating;
    command.TrumpSuit = CardSuit::suit_H;
    for (int seat = 1; seat <= roomSize; ++seat) {
        PlayerData player;
        player.Position = seat;
        player.Id = "user" + std::to_string(seat);
        player.UserName = "Player " + std::to_string(seat);
        player.ControlledByBot = false;
        command.PositionPlayer.Set(seat, player);
    }
    return command;
}

class ZavikGameTest : public EngineFixture {
protected:
    // The channel override is in place before a test can start a match, and the recording views
    // come after the game since they are built on it. The current exit is shared static state,
    // which is why TearDown has to take it back.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject* object = engine::GameObject::Create("ZavikGame");
        content = engine::GameObject::Create("GameplayContent");
        game = object->AddComponent<ZavikGame>();
        game->GameplayContent = content;
        game->ChannelOverride = &channel;
        views = std::make_unique<RecordingTableViews>(*game);
        ITableExit::SetCurrent(&exit);
    }
    // The exit is withdrawn while this fixture, its owner, still exists, and the views go before
    // the base fixture tears down because they were built on the game.
    void TearDown() override {
        ITableExit::ClearCurrent(&exit);
        views.reset();
        EngineFixture::TearDown();
    }

    // Starts an online match and answers every snapshot request with `snapshot`.
    void Start(const CommandDTO& snapshot, bool singlePlayer = false) {
        // The lambda below reads this member at the time of each request, not a copy made here. A
        // test can change held after Start and the next request delivers the changed snapshot.
        held = snapshot;
        channel.onUpdateGame = [this] { game->UpdateGame(held); };
        // The last two arguments are the coin stake and the chip stake, none here. The order
        // matters: the game id is set, initialization starts, and only then the join succeeds.
        // JoinResult asks for the first snapshot, which the channel answers at once, so that
        // snapshot has been handled when Start returns.
        game->SetGameId(singlePlayer, "g1", "", true, 0, 0);
        game->StartInitialization();
        game->JoinResult(JoinResultDTO(true, std::nullopt));
    }

    ZavikGame* game = nullptr;
    engine::GameObject* content = nullptr;
    ScriptedChannel channel;
    CountingExit exit;
    CommandDTO held;
    std::unique_ptr<RecordingTableViews> views;
};

// View i shows seat (position - 1 + i) % size + 1, so view 0 is always the own seat. In a room of
// 4 seen from seat 3, view 2 shows (3 - 1 + 2) % 4 + 1 = 1.
TEST_F(ZavikGameTest, ViewsShowTheSeatsRoundTheTableFromTheMainSeat) {
    struct Case {
        int size;
        int position;
        std::vector<int> seatOfView;
    };
    const Case cases[] = {
        {4, 3, {3, 4, 1, 2}}, {2, 2, {2, 1}}, {3, 1, {1, 2, 3}}, {5, 5, {5, 1, 2, 3, 4}}, {6, 4, {4, 5, 6, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Start(Snapshot(c.size, c.position, GamePhase::Action));
        // The cases run on one controller, and the room of 2 follows a room of 4. An exact size
        // proves that no seat of the previous room stayed bound.
        ASSERT_EQ(static_cast<int>(game->PositionPlayer.size()), c.size) << c.size;
        for (int i = 0; i < c.size; ++i) {
            const auto* bound = game->PositionPlayer.Find(c.seatOfView[static_cast<std::size_t>(i)]);
            ASSERT_NE(bound, nullptr);
            // The cast turns the recording view into the interface pointer the controller holds,
            // so this checks that it is the very same view object.
            EXPECT_EQ(bound->Get(), static_cast<IPlayerView*>(views->SeatView(c.size, i)))
                << "room " << c.size << " from seat " << c.position << ", view " << i;
        }
        EXPECT_EQ(game->HandAt(c.position), static_cast<IHand*>(views->SeatView(c.size, 0)->HandView.Get()));
        // Resets the controller, so the next case begins as a new match.
        game->LeftCallback();
    }
}

// Most columns pair a call with its alternative, and both are checked. A row fails when the wrong
// one is made, when both are made and when neither is.
TEST_F(ZavikGameTest, TheFullRedrawGatesEachViewByPhase) {
    struct Case {
        GamePhase phase;
        bool deckSetCards;  // else LocateToConfirmationPosition
        bool chatAtBottom;
        bool muckUpdated;  // else SetDefaultState
        bool handsSet;
        bool tableSet;
        const char* hat;  // the call the turn marker gets after its reset, or "" for none
        bool timersStopped;
    };
    const Case cases[] = {
        {GamePhase::Search, false, true, false, false, false, "Hat.Hide", false},
        {GamePhase::Confirmation, false, false, false, false, false, "Hat.Hide", false},
        {GamePhase::PrepareGame, false, false, false, false, false, "Hat.Hide", true},
        {GamePhase::Distribution, true, false, true, true, false, "Hat.PlayMoveDefault", true},
        {GamePhase::Action, true, false, true, true, true, "", false},
        {GamePhase::FillCards, true, false, true, true, true, "Hat.PlayMoveDefault", true},
        {GamePhase::GameDone, false, false, false, false, false, "Hat.Hide", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        CommandDTO snapshot = Snapshot(4, 2, c.phase);
        // The list sizes differ from DeckSize on purpose: dealt cards are recorded as
        // Deck.SetCards(12, while the confirmation position is given the full 36. The log text
        // thus shows which of the two numbers was used.
        snapshot.Deck.resize(12);
        snapshot.Muck.resize(3);
        // The log collects over all cases, and the LeftCallback that ended the previous one writes
        // reset calls of its own. Without clearing, those would count for this phase.
        views->Log->Clear();
        Start(snapshot);
        const CallLog& log = *views->Log;
        EXPECT_EQ(log.Has("Deck.SetCards(12,"), c.deckSetCards);
        EXPECT_EQ(log.Has("Deck.LocateToConfirmationPosition(36)"), !c.deckSetCards);
        EXPECT_EQ(log.Has("GameChat.LocateButtonsToBot()"), c.chatAtBottom);
        EXPECT_EQ(log.Has("GameChat.LocateButtonsToTop()"), !c.chatAtBottom);
        EXPECT_EQ(log.Has("Muck.UpdateCards(3)"), c.muckUpdated);
        EXPECT_EQ(log.Has("Muck.SetDefaultState()"), !c.muckUpdated);
        // Recorded names give the room size and the view, so S4v2 is view 2 of a room of 4. One
        // call for each of the four seats adds up to 4.
        EXPECT_EQ(log.Count("S4v0.Hand.SetCards(") + log.Count("S4v1.Hand.SetCards(") +
                      log.Count("S4v2.Hand.SetCards(") + log.Count("S4v3.Hand.SetCards("),
                  c.handsSet ? 4 : 0);
        EXPECT_EQ(log.Has("Table.SetState("), c.tableSet);
        // In the Action phase hat names neither call, so this line and the next both expect that
        // nothing was recorded.
        EXPECT_EQ(log.Has("Hat.Hide()"), std::string(c.hat) == "Hat.Hide");
        EXPECT_EQ(log.Has("Hat.PlayMoveDefault()"), std::string(c.hat) == "Hat.PlayMoveDefault");
        // Seen from seat 2, view 1 is seat 3, an opponent. The count also catches timers being
        // stopped twice in one redraw.
        EXPECT_EQ(log.Count("S4v1.StopTimers()"), c.timersStopped ? 1 : 0);
        // No skin controller is set here, so there is no deck to wait for and the redraw is
        // complete before Start returns.
        EXPECT_FALSE(game->IsUpdating());
        game->LeftCallback();
    }
}

// Seen from seat 2 in a room of 3, view 0 is seat 2, view 1 is seat 3 and view 2 is seat 1. The
// defender's timer is therefore expected on S3v0 and the attack mark on S3v2.
TEST_F(ZavikGameTest, TheMainPlayerDefendsOnlyUntilTheCardsAreGrabbed) {
    CommandDTO snapshot = Snapshot(3, 2, GamePhase::Action);
    snapshot.GameTimerFor = TimerFor::defend;
    snapshot.Defender = 2;
    snapshot.Attacker = 1;
    snapshot.TimeForTurn = 30000;
    snapshot.TimeLeft = 12000;
    Start(snapshot);
    EXPECT_TRUE(views->Log->Has("Table.SetMainPlayerState(2, false)"));
    EXPECT_TRUE(views->Log->Has("S3v0.RunDefend(30000, 12000, true, true)"));
    EXPECT_TRUE(views->Log->Has("S3v2.ShowAttack()"));

    views->Log->Clear();
    // Only the held snapshot changes. GetUpdateGame then requests it and the channel delivers it
    // within the call, so the log can be checked straight away.
    held.CardsGrabbed = true;
    game->GetUpdateGame();
    EXPECT_TRUE(views->Log->Has("Table.SetMainPlayerState(0, false)"));
    EXPECT_TRUE(views->Log->Has("S3v0.SetGrabState()"));
}

TEST_F(ZavikGameTest, TheFirstRedrawWaitsForTheDeckThenAsksForAFreshSnapshot) {
    auto* skins = engine::GameObject::Create("Skins")->AddComponent<ManualSkins>();
    game->DlcController = skins;
    Start(Snapshot(4, 1, GamePhase::Action));
    // This single request belongs to the join. Its snapshot has arrived, but nothing of the deck
    // is drawn and the controller stays in its updating state until the skin callback comes.
    EXPECT_EQ(channel.updateRequests, 1);
    EXPECT_FALSE(views->Log->Has("Deck."));
    EXPECT_TRUE(game->IsUpdating());
    ASSERT_EQ(skins->pending.size(), 1u);

    skins->Answer(true);
    EXPECT_EQ(channel.updateRequests, 2);
    // Exactly one drawing: the snapshot that came before the deck is not drawn afterwards, only
    // the one requested once the deck was there.
    EXPECT_EQ(views->Log->Count("Deck.SetCards("), 1);
    EXPECT_FALSE(game->IsUpdating());
}

TEST_F(ZavikGameTest, ASkinCallbackAfterTheMatchWasResetDoesNothing) {
    auto* skins = engine::GameObject::Create("Skins")->AddComponent<ManualSkins>();
    game->DlcController = skins;
    Start(Snapshot(4, 1, GamePhase::Action));
    game->LeftCallback();
    // Taken after the reset, so the comparison below sees only what the late callback causes.
    const int requests = channel.updateRequests;
    views->Log->Clear();
    skins->Answer(true);
    EXPECT_EQ(channel.updateRequests, requests);
    EXPECT_FALSE(views->Log->Has("Deck."));

    // A callback of the previous match reaching the next one is no answer for it either.
    Start(Snapshot(4, 1, GamePhase::Action));
    ASSERT_EQ(skins->pending.size(), 1u);
    // Taken out of the list by hand, so that it can be fired later on its own, apart from anything
    // the next match may queue.
    auto current = std::move(skins->pending.back());
    skins->pending.clear();
    // Begins another match without a LeftCallback in between. The old callback reports success,
    // yet the new match must not take its own skins as loaded.
    game->StartInitialization();
    current(true);
    EXPECT_FALSE(game->SkinsInitialized());
}

TEST_F(ZavikGameTest, WithoutADeckTheMatchIsDrawnAfterTheBoundAndRedrawnWhenTheDeckComes) {
    auto* skins = engine::GameObject::Create("Skins")->AddComponent<ManualSkins>();
    game->DlcController = skins;
    engine::test::LogCapture capture;
    Start(Snapshot(4, 1, GamePhase::Action));
    // Half a second short of the bound nothing may be drawn. The next step of one second ends half
    // a second past it, where the controller requests a fresh snapshot and draws without the deck.
    StepSeconds(ZavikGame::kSkinWaitSeconds - 0.5f);
    EXPECT_FALSE(views->Log->Has("Deck.SetCards("));
    StepSeconds(1);
    EXPECT_EQ(channel.updateRequests, 2);
    EXPECT_EQ(views->Log->Count("Deck.SetCards("), 1);
    EXPECT_TRUE(capture.Contains("deck_standard"));

    // The deck arriving late is still used: it brings a third request and a second drawing.
    skins->Answer(true);
    EXPECT_EQ(channel.updateRequests, 3);
    EXPECT_EQ(views->Log->Count("Deck.SetCards("), 2);
}

TEST_F(ZavikGameTest, PauseIgnoresMessagesAndResumeAsksForOneSnapshot) {
    Start(Snapshot(4, 1, GamePhase::Action));
    const int requests = channel.updateRequests;
    engine::test::LogCapture capture;
    engine::Engine::Instance().SetApplicationPaused(true);
    EXPECT_TRUE(game->IsUpdating());
    // The controller logs a hit it handles, so the absence of that line shows that the message was
    // dropped while paused.
    game->Hit(Snapshot(4, 1, GamePhase::Action));
    EXPECT_FALSE(capture.Contains("ZavikGame Hit"));
    engine::Engine::Instance().SetApplicationPaused(false);
    EXPECT_EQ(channel.updateRequests, requests + 1);
    EXPECT_FALSE(game->IsUpdating());

    // Resuming while the table is not shown asks for nothing.
    content->SetActive(false);
    engine::Engine::Instance().SetApplicationPaused(true);
    engine::Engine::Instance().SetApplicationPaused(false);
    EXPECT_EQ(channel.updateRequests, requests + 1);
}

TEST_F(ZavikGameTest, JoinCodeSevenWithBothStakesOpensChipsThenCoinsOneSecondLater) {
    engine::test::LogCapture capture;
    // The stakes are 50 coins and 20 chips. Both are set because the test is about the order of
    // the two notices.
    game->SetGameId(false, "g1", "", false, 50, 20);
    game->StartInitialization();
    JoinResultDTO refused(false, std::string("no money"));
    refused.Code = 7;
    game->JoinResult(refused);
    EXPECT_FALSE(capture.Contains("not enough chips"));
    // Nothing is logged within JoinResult itself. Slightly more than a second leaves time for the
    // chips notice and for the coins notice that follows it.
    StepSeconds(1.05f);
    const std::vector<std::string> lines = capture.Texts();
    // Gives the index of the first log line containing the text, or -1 when there is none. Lines
    // are in the order they were logged, so a smaller index means earlier.
    auto at = [&](const std::string& part) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    const int chips = at("not enough chips for a stake of 20");
    const int coins = at("not enough coins for a stake of 50");
    // Both must be found before they are compared: a chips notice that never came would be -1 and
    // would pass the order check below.
    ASSERT_GE(chips, 0);
    ASSERT_GE(coins, 0);
    EXPECT_LT(chips, coins);
}

TEST_F(ZavikGameTest, AFailedJoinMakesOneWayBackAndLeavingTwiceIsSafe) {
    game->SetGameId(false, "g1", "", false, 0, 0);
    game->StartInitialization();
    JoinResultDTO refused(false, std::string("full"));
    refused.Code = 4;
    game->JoinResult(refused);
    EXPECT_TRUE(views->Log->Has("ReconnectPanel.JoinError()"));
    EXPECT_TRUE(views->Log->Has("Hat.Hide()"));
    ASSERT_EQ(exit.backs, std::vector<bool>{true});
    // The reconnect panel leaves the game a second later; that is no second transition.
    game->LeaveGame();
    game->LeaveGame();
    EXPECT_EQ(exit.backs.size(), 1u);
    // The refusal and the two LeaveGame calls together may send a single LeaveChannel.
    EXPECT_EQ(std::count(channel.calls.begin(), channel.calls.end(), "LeaveChannel"), 1);

    // Idle (after the reset) leaving does nothing.
    game->LeftCallback();
    game->LeaveGame();
    EXPECT_EQ(exit.backs.size(), 1u);
}

// With no current exit there is nobody to make the transition and call LeftCallback later, so
// LeaveGame has to do the reset itself. The last command is gone and the leaving state is over
// when it returns.
TEST_F(ZavikGameTest, WithoutAWayBackLeavingResetsTheTableAtOnce) {
    ITableExit::ClearCurrent(&exit);
    Start(Snapshot(2, 1, GamePhase::Action));
    views->Log->Clear();
    game->LeaveGame();
    EXPECT_TRUE(views->Log->Has("Deck.SetDefaultState()"));
    EXPECT_FALSE(game->LastCommand().has_value());
    EXPECT_FALSE(game->IsLeaving());
}

TEST_F(ZavikGameTest, ErrorRepliesOfMissingCurrencyAreAToastAndOthersLeave) {
    Start(Snapshot(2, 1, GamePhase::Action));
    ErrorDTO short6;
    // Code 6 keeps the player at the table and shows a notice. Code 3 below leaves, with false as
    // the flag, whereas a refused join passes true.
    short6.Code = 6;
    game->OnError(short6);
    EXPECT_TRUE(views->Log->Has("NotificationsPanel.AddNotEnoughCurrencyItem()"));
    EXPECT_TRUE(exit.backs.empty());
    ErrorDTO other;
    other.Code = 3;
    game->OnError(other);
    EXPECT_EQ(exit.backs, std::vector<bool>{false});
}

TEST_F(ZavikGameTest, ALostConnectionShowsTheReconnectPanelOnlyAtTheTable) {
    Start(Snapshot(2, 1, GamePhase::Action));
    // Hiding the content stands for a player who is elsewhere in the game. The closed connection
    // must not bring up the panel there.
    content->SetActive(false);
    game->OnConnetionClosed();
    EXPECT_FALSE(views->Log->Has("ReconnectPanel.Show()"));
    content->SetActive(true);
    game->OnConnetionClosed();
    EXPECT_TRUE(views->Log->Has("ReconnectPanel.Show()"));
    // The next snapshot closes it again.
    game->GetUpdateGame();
    EXPECT_TRUE(views->Log->Has("ReconnectPanel.BackToTheGame()"));
}

// A snapshot is accepted for rooms of 2 to 6, with the own seat and each listed player between 1
// and the room size. One outside these limits is logged and dropped before anything of the deck is
// drawn.
TEST_F(ZavikGameTest, SnapshotsWithSeatsOutsideTheRoomAreRefused) {
    struct Case {
        int roomSize;
        int position;
        int strayPlayerSeat;  // 0 for none
        const char* line;
    };
    const Case cases[] = {
        {7, 1, 0, "room size 7 is outside 2 to 6"},
        {1, 1, 0, "room size 1 is outside 2 to 6"},
        {4, 0, 0, "seat 0 is outside the room of 4"},
        {4, 5, 0, "seat 5 is outside the room of 4"},
        {4, 1, 9, "a player at seat 9 is outside the room of 4"},
    };
    for (const Case& c : cases) {
        engine::test::LogCapture capture;
        // The size is clamped so that the builder makes a regular room, and the bad values are
        // written over it afterwards. Room size 7 thus has six seated players and a RoomSize of 7.
        CommandDTO bad = Snapshot(std::clamp(c.roomSize, 2, 6), 1, GamePhase::Action);
        bad.RoomSize = c.roomSize;
        bad.Position = c.position;
        if (c.strayPlayerSeat) {
            PlayerData stray;
            stray.Position = c.strayPlayerSeat;
            bad.PositionPlayer.Set(c.strayPlayerSeat, stray);
        }
        views->Log->Clear();
        Start(bad);
        EXPECT_TRUE(capture.Contains(c.line)) << c.line;
        EXPECT_FALSE(views->Log->Has("Deck.")) << c.line;
        // A refused snapshot is not kept as the last command, and since no redraw took place the
        // controller goes on waiting in its updating state.
        EXPECT_FALSE(game->LastCommand().has_value()) << c.line;
        EXPECT_TRUE(game->IsUpdating());
        game->LeftCallback();
    }
}

TEST_F(ZavikGameTest, TheOwnSeatMissingFromTheSnapshotLeavesTheGame) {
    CommandDTO snapshot = Snapshot(3, 2, GamePhase::Action);
    // Seat 2 lies within the room and so passes the range check, but there is no player data for
    // it. The controller leaves instead of drawing a table without its main player.
    snapshot.PositionPlayer.Remove(2);
    Start(snapshot);
    EXPECT_EQ(exit.backs, std::vector<bool>{false});
}

TEST_F(ZavikGameTest, FreeRoomsTakeTheRoomsSkinsAndOtherGamesTheStoredOnes) {
    CommandDTO snapshot = Snapshot(2, 1, GamePhase::Action);
    snapshot.SkinDeck = "deck_jumbo";
    snapshot.SkinTable = "";
    Start(snapshot);
    EXPECT_EQ(game->CurrentSkinDeck(), "deck_standard");
    EXPECT_EQ(game->CurrentSkinTable(), "table_standard");
    game->LeftCallback();
    // Only the mode changes, so the different deck comes from the mode alone. A Rating game
    // ignores the deck named in the snapshot.
    snapshot.GameMode = GameMode::Free;
    Start(snapshot);
    EXPECT_EQ(game->CurrentSkinDeck(), "deck_jumbo");
    EXPECT_EQ(game->CurrentSkinTable(), "table_standard");
}

TEST_F(ZavikGameTest, TheBankShowsThePotStillToBePaidOut) {
    // This is a real bank view with its counter and text, so the test reads the amount as it would
    // be displayed.
    engine::GameObject* bankObject = engine::GameObject::CreateUI("Bank");
    auto* bank = bankObject->AddComponent<BankView>();
    auto* text = engine::GameObject::CreateUI("Value", bankObject->transform())->AddComponent<engine::Text>();
    auto* counter = text->gameObject()->AddComponent<CurrencyCounter>();
    counter->CounterText = text;
    bank->CurrencyCounter = counter;
    game->Bank = bank;
    struct Case {
        bool singlePlayer;
        GameMode mode;
        GamePhase phase;
        bool shown;
        const char* amount;
    };
    const Case cases[] = {
        {false, GameMode::Rating, GamePhase::Action, true, "150"},  // 100 + 100 paid, 50 already won
        {false, GameMode::Free, GamePhase::GameDone, true, "30"},   // 20 + 20 chips, 10 won
        {false, GameMode::Rating, GamePhase::Search, false, ""},
        {true, GameMode::Free, GamePhase::Action, false, ""},
    };
    for (const Case& c : cases) {
        CommandDTO snapshot = Snapshot(2, 1, c.phase);
        snapshot.GameMode = c.mode;
        BankHistory pot;
        for (int seat = 1; seat <= 2; ++seat) {
            BankHistoryItem stake;
            // Both currencies are filled in every case with different amounts, so picking the
            // wrong one shows: a Rating game that used the chips would display 30 instead of 150.
            stake.CoinsAmount = 100;
            stake.ChipsAmount = 20;
            pot.Items.push_back(stake);
        }
        snapshot.BankHistory = pot;
        PodiumElement winner;
        winner.Position = 2;
        winner.RewardCoins = 50;
        winner.RewardChips = 10;
        snapshot.Podium.Set(2, winner);
        Start(snapshot, c.singlePlayer);
        // The view is switched on and off through its own object. The text matters only while it
        // is shown, hence the condition on the next check.
        EXPECT_EQ(bankObject->activeSelf(), c.shown) << static_cast<int>(c.phase);
        if (c.shown) EXPECT_EQ(text->text(), c.amount);
        game->LeftCallback();
    }
}

TEST_F(ZavikGameTest, TheFirstSearchSnapshotFliesTheStakeAndRefreshesTheSkins) {
    auto* skins = engine::GameObject::Create("Skins")->AddComponent<ManualSkins>();
    game->DlcController = skins;
    CommandDTO snapshot = Snapshot(3, 2, GamePhase::Search);
    Start(snapshot);
    skins->Answer(true);  // the skins of the match: a fresh snapshot is drawn
    EXPECT_TRUE(views->Log->Has("SearchPlayersPanel.Show()"));
    // The room size of 3 and the own player's id identify the first redraw. The later redraw is
    // recorded with 1nvalid and 0.0 in place of user2 and 2.1, which is how the two calls are told
    // apart.
    EXPECT_TRUE(views->Log->Has(Call("SearchPlayersPanel.UpdatePanel", GameMode::Rating, 0, 0, 0, 3,
                                     std::string("user2"), static_cast<engine::RectTransform*>(nullptr), 2.1f)));
    EXPECT_TRUE(views->Log->Has("GameChat.MoveButtonsToBot()"));
    EXPECT_TRUE(views->Log->Has(
        Call("MainPlayerPanel.UpdateRating", GameMode::Rating, GamePhase::Search, 0, 0, 2.1f, false, false)));
    // The deck refresh of the first redraw asks for one more snapshot once the deck is there.
    const int requests = channel.updateRequests;
    // The first Answer emptied the list, so this entry is a new request made during the redraw
    // that the answer set off.
    ASSERT_EQ(skins->pending.size(), 1u);
    skins->Answer(true);
    EXPECT_EQ(channel.updateRequests, requests + 1);
    // That redraw is no first one: the stake does not fly again.
    EXPECT_TRUE(views->Log->Has(Call("SearchPlayersPanel.UpdatePanel", GameMode::Rating, 0, 0, 0, 3,
                                     std::string("1nvalid"), static_cast<engine::RectTransform*>(nullptr), 0.0f)));
}

TEST_F(ZavikGameTest, AFreeRoomKeepsItsSkinsWhenThePlayerPicksOthers) {
    auto* skins = engine::GameObject::Create("Skins")->AddComponent<ManualSkins>();
    game->DlcController = skins;
    CommandDTO snapshot = Snapshot(2, 1, GamePhase::Action);
    snapshot.GameMode = GameMode::Free;
    snapshot.SkinDeck = "deck_jumbo";
    Start(snapshot);
    skins->Answer(true);
    // Start has already been through the skin sequence, so the number of tables applied so far is
    // the base for the comparison.
    const std::size_t tables = skins->tables.size();
    game->UpdateSkinDeck();
    game->UpdateSkinTable();
    // No deck request is waiting, so the pick did not restart the skin sequence, and the
    // controller is not left waiting for a callback that would never come.
    EXPECT_TRUE(skins->pending.empty());
    EXPECT_EQ(skins->tables.size(), tables);
    EXPECT_FALSE(game->IsUpdating());
}

}  // namespace
}  // namespace zavik::test
