// The incremental match messages against recording views: the status lines, the seat timers and
// the turn marker, the end of a round with rewards and the hat, leaving, and bad messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/LogCapture.h"
#include "game_moves_fixture.h"

namespace zavik::test {
namespace {

using R = CardRank;
using S = CardSuit;

// Each test starts a match from a snapshot, copies that snapshot into a message, changes the
// fields that matter and calls the handler directly. The results are read from the recorded view
// calls and, where the server is answered, from the channel's calls. The snapshot arguments are
// the room size, the main seat, the attacker and the defender.
class HandlersTest : public GameMovesFixture {
protected:
    // Seat hands of `cards` hidden cards each, for every seat but the main one.
    static void DealHidden(CommandDTO& command, int cards) {
        // Ids name seat and card, such as "s2c0", so a later message can reveal a hidden card
        // under the id it was dealt with. The main seat gets open nines whose suits repeat after
        // four cards; the other seats get the hidden rank and suit. Positions are 10 plus the
        // seat.
        for (int seat = 1; seat <= command.RoomSize; ++seat)
            for (int i = 0; i < cards; ++i)
                command.Hands.push_back(Card(("s" + std::to_string(seat) + "c" + std::to_string(i)).c_str(),
                                             seat == command.Position ? R::rank_9 : R::rank_I,
                                             seat == command.Position ? static_cast<S>(1 + i % 4) : S::suit_I,
                                             10 + seat));
    }
};

TEST_F(HandlersTest, GoCoverOnlyForTheFirstCardAgainstTheMainPlayerAndAlwaysAfterATransferToIt) {
    // The main player at seat 1 defends against seat 2, which is what makes the prompt to cover
    // possible.
    CommandDTO snapshot = ActionSnapshot(3, 1, 2, 1);
    DealHidden(snapshot, 3);
    Start(snapshot);
    CommandDTO hit = snapshot;
    hit.Command = Command::hit;
    hit.Sender = 2;
    // The card was dealt hidden to seat 2; the hit names the same id with its real rank and suit.
    hit.CardValue = Card("s2c0", R::rank_8, S::suit_C, kPositionTable, 1);
    hit.Table = {hit.CardValue};
    game->Hit(hit);
    hit.CardValue = Card("s2c1", R::rank_8, S::suit_D, kPositionTable, 2);
    // The table now lists both hits. The prompt was due for the first one, so the count below
    // stays at one.
    hit.Table.push_back(hit.CardValue);
    game->Hit(hit);
    EXPECT_EQ(views->Log->Count("StatusBar.SpawnGoCover()"), 1);
    EXPECT_EQ(views->Log->Count("S3v1.Throw(card s2c1, 2, false, true, true)"), 1)
        << "the second hit leaves two uncovered cards";

    // Seat 2 passes the attack on, which makes seat 1 the defender and seat 3 the attacker. Three
    // uncovered cards lie on the table, yet the prompt appears again, unlike after the second hit.
    CommandDTO passing = ActionSnapshot(3, 1, 3, 1);
    passing.Sender = 2;
    passing.CardValue = Card("s2c2", R::rank_8, S::suit_S, kPositionTable, 3);
    passing.Table = {hit.Table[0], hit.Table[1], passing.CardValue};
    game->Passing(passing);
    EXPECT_EQ(views->Log->Count("StatusBar.SpawnGoCover()"), 2) << "a transfer to the main player, whatever the table";
}

TEST_F(HandlersTest, ACoverThatEndsTheRoundCleanWithTheDefenderOutSaysBeatenTwice) {
    CommandDTO snapshot = ActionSnapshot(2, 1, 1, 2);
    DealHidden(snapshot, 1);
    Start(snapshot);
    CommandDTO cover = snapshot;
    // The phase tells the handler that this cover ends the round; together with the empty hands
    // set below, it leaves the defender at seat 2 without cards.
    cover.GamePhase = GamePhase::FillCards;
    cover.Sender = 2;
    // Four nines beaten by four tens: a clean beaten.
    const S suits[] = {S::suit_H, S::suit_D, S::suit_C, S::suit_S};
    cover.Table.clear();
    // Each hit is followed by its cover at table positions 1 to 4, so the even indexes hold the
    // nines and the odd ones the tens.
    for (int i = 0; i < 4; ++i) {
        CardValue hit = Card(("h" + std::to_string(i)).c_str(), R::rank_9, suits[i], kPositionTable, i + 1);
        const CardValue beat = CoverOn(("c" + std::to_string(i)).c_str(), R::rank_10, suits[i], hit);
        cover.Table.push_back(hit);
        cover.Table.push_back(beat);
    }
    cover.CardValue = cover.Table.back();
    cover.Hands = {};
    game->Cover(cover);
    // Two separate reasons each add a call: four attacking cards of one rank all covered, and a
    // defender with no cards left.
    EXPECT_EQ(views->Log->Count("S2v1.Beaten(0.5)"), 2);

    // Not all of one rank: only the defender's empty hand says beaten.
    views->Log->Clear();
    // Index 0 is the first attacking card, so the attack becomes 8, 9, 9, 9 and the first of the
    // two reasons no longer holds.
    cover.Table[0].Rank = R::rank_8;
    game->Cover(cover);
    EXPECT_EQ(views->Log->Count("S2v1.Beaten(0.5)"), 1);
}

TEST_F(HandlersTest, SeatTimersFollowTheThrowInModeThePassesAndTheStepByStepTurn) {
    struct Case {
        const char* name;
        // With 1, the attacker and the second attacker on the other side of the defender may throw
        // in; with 2, seat 1 may as well. The first attack belongs to the attacker alone in either
        // mode, and step by step only the current attacker's timer runs.
        int podkidnoy;
        bool stepByStep, firstAttack;
        TimerFor timer;
        // Seats that have passed. In the cases here a passed main attacker still shows its attack
        // state without a running timer, while a passed second attacker is stopped.
        std::vector<int> passed;
        // Per seat 1..4: the call its view gets.
        std::vector<std::string> calls;
        int hatAt;  // the seat the turn marker ends at, 0 for none
    };
    // Attacker 2, second attacker 4, defender 3; main seat 1.
    const Case cases[] = {
        {"throw-in 1",
         1,
         false,
         false,
         TimerFor::attack,
         {},
         {"StopTimers", "RunAttack", "ShowDefend", "RunAttack"},
         4},
        {"throw-in 1, the attacker passed",
         1,
         false,
         false,
         TimerFor::attack,
         {2},
         {"StopTimers", "ShowAttack", "ShowDefend", "RunAttack"},
         4},
        {"throw-in 2",
         2,
         false,
         false,
         TimerFor::attack,
         {4},
         {"RunAttack", "RunAttack", "ShowDefend", "StopTimers"},
         2},
        {"first attack",
         2,
         false,
         true,
         TimerFor::attack,
         {},
         {"StopTimers", "RunAttack", "ShowDefend", "StopTimers"},
         2},
        {"step by step, current attacker 1",
         2,
         true,
         false,
         TimerFor::attack,
         {},
         {"RunAttack", "ShowAttack", "ShowDefend", "StopTimers"},
         1},
        {"step by step defence",
         2,
         true,
         false,
         TimerFor::defend,
         {},
         {"StopTimers", "ShowAttack", "RunDefend", "StopTimers"},
         3},
        {"defence, not step by step",
         2,
         false,
         false,
         TimerFor::defend,
         {},
         {"StopTimers", "ShowAttack", "RunDefend", "StopTimers"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandDTO snapshot = ActionSnapshot(4, 1, 2, 3);
        snapshot.SecondAttacker = 4;
        snapshot.Podkidnoy = c.podkidnoy;
        snapshot.StepByStep = c.stepByStep;
        snapshot.FirstAttack = c.firstAttack;
        // Step by step the turn is at seat 1, which is not the main attacker, so the running timer
        // and the attacker's mark fall on different seats.
        snapshot.CurrentAttacker = c.stepByStep ? 1 : 2;
        DealHidden(snapshot, 2);
        Start(snapshot);
        CommandDTO start = snapshot;
        start.Command = Command::start_attack;
        start.GameTimerFor = c.timer;
        start.Pass = c.passed;
        game->StartAttack(start);
        for (int seat = 1; seat <= 4; ++seat) {
            // Seat 1 is the main seat, so the views follow the seat numbers from zero: seat 3 is
            // S4v2.
            const std::string view = "S4v" + std::to_string(seat - 1) + ".";
            const std::string expected = c.calls[static_cast<std::size_t>(seat - 1)];
            EXPECT_EQ(views->Log->Count(view + expected), 1) << "seat " << seat << " " << expected;
            // Beside the expected call, none of the other run or show calls may reach the seat, as
            // a later one would replace the state it should end in. An expected stop leaves all
            // four at zero.
            for (const char* other : {"RunAttack", "RunDefend", "ShowAttack", "ShowDefend"})
                if (expected != other) {
                    EXPECT_EQ(views->Log->Count(view + other), 0) << "seat " << seat << " " << other;
                }
        }
        // A zero means that the marker must not move at all, which is expected only for the
        // defence that is not step by step.
        const std::vector<std::string> moves = views->Log->Matching("Hat.PlayMove(");
        EXPECT_EQ(moves.empty(), c.hatAt == 0);
        game->LeftCallback();
    }
}

TEST_F(HandlersTest, TheEndOfARoundWithTwoPlayersOutPaysThemInPlaceOrderAndTheGameEndHatsTheLoser) {
    // Four seats; seat 3 went out before (place 1); now seats 2 and 1 go out, in places 2 and 3.
    CommandDTO snapshot = ActionSnapshot(4, 1, 2, 3);
    DealHidden(snapshot, 1);
    Start(snapshot);
    CommandDTO fill = snapshot;
    fill.Command = Command::fill_ready;
    fill.GamePhase = GamePhase::FillCards;
    // The order of this list is the order of going out: seat 2 first, then seat 1, matching places
    // 2 and 3.
    fill.PlayersOut = {2, 1};
    const auto place = [](int seat, int place, int rating) {
        PodiumElement e;
        e.Position = seat;
        e.Place = place;
        e.RatingDiff = rating;
        return e;
    };
    // The podium also carries the seat that went out earlier. Payment follows the list of players
    // out and not the podium, so seat 3 must not be paid again.
    fill.Podium.Set(3, place(3, 1, 30));
    fill.Podium.Set(2, place(2, 2, 10));
    fill.Podium.Set(1, place(1, 3, -5));
    game->FillReady(fill);
    // Compares the whole list of calls, so a second acknowledgement or any other call to the
    // channel would fail here.
    EXPECT_EQ(channel.calls, std::vector<std::string>{"FillCards()"}) << "acknowledged once";
    EXPECT_EQ(views->Log->Count("S4v1.PlaySetRatingValue(10)"), 1);
    EXPECT_EQ(views->Log->Count("S4v0.PlaySetRatingValue(-5)"), 1);
    EXPECT_EQ(views->Log->Count("S4v2.PlaySetRatingValue"), 0) << "out before, paid before";
    EXPECT_EQ(views->Log->Count("MainPlayerPanel.UpdateRating(0, 5, 0, 0, 6, true, true)"), 1)
        << "the main seat's reward starts 2 s after the first one, its balances 4 s after that";
    EXPECT_EQ(views->Log->Count("ZavikHat."), 0) << "no loser yet";
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(views->Log->Count("S4v" + std::to_string(seat) + ".StopTimers()"), 1);

    // Seat 4 is left with the cards: the game ends and the hat goes on it after the one out.
    views->Log->Clear();
    // Starts from the previous message and therefore keeps the podium entries of the first three
    // places. Only seat 4 is newly out, with place 4 and a loss of 30.
    CommandDTO done = fill;
    done.Command = Command::game_done;
    done.GamePhase = GamePhase::GameDone;
    done.PlayersOut = {4};
    done.Podium.Set(4, place(4, 4, -30));
    game->GameDone(done);
    EXPECT_EQ(views->Log->Count("S4v3.PlaySetRatingValue(-30)"), 1);
    EXPECT_EQ(views->Log->Count("ZavikHat.PlayInstall(ptr, 2)"), 1);
    EXPECT_EQ(views->Log->Count("Deck.CollectCards("), 1) << "every card goes back to the deck";
}

TEST_F(HandlersTest, APlayerLeavingWithoutAKnownOwnIdLeavesOnlyWhenTheOwnSeatIsGone) {
    CommandDTO snapshot = ActionSnapshot(3, 1, 2, 3);
    Start(snapshot);
    CommandDTO left = snapshot;
    // The player map is emptied and then refilled from the snapshot, so a seat is gone simply
    // because it is not listed. Here seats 1 and 2 remain.
    left.PositionPlayer = SeatMap<PlayerData>{};
    left.PositionPlayer.Set(1, *snapshot.PositionPlayer.Find(1));
    left.PositionPlayer.Set(2, *snapshot.PositionPlayer.Find(2));
    game->PlayerLeft(left);
    EXPECT_FALSE(game->IsLeaving());
    EXPECT_TRUE(std::find(channel.calls.begin(), channel.calls.end(), "LeaveChannel()") == channel.calls.end());
    EXPECT_EQ(game->PositionPlayerData.size(), 2u);

    // Now only seat 2 is listed. The main seat 1 is missing, and with no own id to compare, that
    // alone makes the client leave the channel.
    left.PositionPlayer = SeatMap<PlayerData>{};
    left.PositionPlayer.Set(2, *snapshot.PositionPlayer.Find(2));
    game->PlayerLeft(left);
    EXPECT_TRUE(std::find(channel.calls.begin(), channel.calls.end(), "LeaveChannel()") != channel.calls.end());
}

TEST_F(HandlersTest, MovesNamingACardNotOnTheTableOrASeatOutsideTheRoomChangeNothing) {
    CommandDTO snapshot = ActionSnapshot(2, 1, 2, 1);
    DealHidden(snapshot, 2);
    Start(snapshot);
    // A copy, not a reference, so the comparison at the end shows whether a refused message
    // replaced the stored command.
    const CommandDTO before = *game->LastCommand();
    engine::test::LogCapture log;
    CommandDTO hit = snapshot;
    hit.Sender = 2;
    hit.CardValue = Card("zz", R::rank_8, S::suit_C, kPositionTable, 1);
    // The table is empty while the message names a card, so both the hit and the cover are refused
    // for the missing card.
    hit.Table = {};
    game->Hit(hit);
    game->Cover(hit);
    // With the card now on the table the first check is met, so the refusals that follow come from
    // seat 5 in a room of two.
    hit.Table = {hit.CardValue};
    hit.Sender = 5;
    game->Hit(hit);
    game->Passing(hit);
    EXPECT_EQ(*game->LastCommand(), before);
    // No seat view received any call from the four messages, so they are refused before anything
    // is drawn.
    EXPECT_TRUE(views->Log->Matching("S2v").empty());
    EXPECT_TRUE(log.Contains("ZavikGame.Hit: the card rank_8 suit_C is not on the message's table"));
    EXPECT_TRUE(log.Contains("ZavikGame.Passing: seat 5 is outside the room of 2"));
}

}  // namespace
}  // namespace zavik::test
