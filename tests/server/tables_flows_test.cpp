// The flows of one online game table on the virtual clock, with an in-memory store: turn
// time-outs and taking a seat back, the creator's forced start and kicks, giving a match up,
// gifts at the table, a free room's next game, and leaving during the confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "rules/SeededRandom.h"
#include "rules/VirtualClockScheduler.h"
#include "server/tables/GameTable.h"
#include "support/TablesSupport.h"

namespace zavik::test {
namespace {

using server::tables::GameTable;
using server::tables::SocketHandle;

// Socket handles and user ids do not overlap, so a handle passed as an id finds nobody. Seat
// numbers run from 1 to 3 and do overlap with the ids.
constexpr SocketHandle kSocketA = 11, kSocketB = 12;
constexpr int64_t kUserA = 1, kUserB = 2;
constexpr int64_t kRoom = 5;

// A message as one socket received it, and when.
struct Received {
    CommandDTO Message;
    // Seconds on the virtual clock, taken at the moment the table sent the message.
    double At = 0;
};

class TableFlowsTest : public ::testing::Test {
protected:
    // Puts a new table on the same clock, random source and store. The room, the two users and the
    // reservations are written afresh, but received messages, gifts, gems and game counts carry
    // over, so a test that opens several tables resets what it counts.
    void Open(GameMode mode = GameMode::Rating, int podkidnoy = 0, bool stepByStep = false) {
        server::tables::TableRules rules;
        rules.RoomId = kRoom;
        rules.Owner = kUserA;
        rules.GameMode = mode;
        rules.RoomSize = 3;
        rules.DeckSize = 36;
        rules.Podkidnoy = podkidnoy;
        rules.StepByStep = stepByStep;
        // The stake is in one currency: 100 coins in a rating match or 100 chips in a free one.
        // Each user starts with 500 of both, so a paid stake leaves 400.
        rules.CoinsBet = mode == GameMode::Rating ? 100 : 0;
        rules.ChipsBet = mode == GameMode::Free ? 100 : 0;
        store.rooms[kRoom] = rules;
        store.users[kUserA] = {"Ann", "DE", "", "", "-1", 500, 500, 0, 1};
        store.users[kUserB] = {"Bob", "PL", "", "", "-1", 500, 500, 0, 1};
        store.reserved = {{kRoom, kUserA}, {kRoom, kUserB}};
        // The table hands over its messages through this callback, so a test can check them right
        // after the call that caused them.
        table = std::make_unique<GameTable>(rules, clock, random, store, [this](SocketHandle s, const CommandDTO& m) {
            got[s].push_back({m, clock.Now()});
        });
    }

    // Both confirm straight after joining, while the table is still searching for a third player.
    // Tests that use this then let the search time pass or force the start.
    void SeatBoth() {
        ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
        ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
        table->Confirm(kSocketA);
        table->Confirm(kSocketB);
    }

    // Goes one scheduled event at a time and stops at the first that brings the Action phase. A
    // single long advance could run on into the turn timers.
    void UntilAction() {
        for (int i = 0; i < 100 && table->State().GamePhase != GamePhase::Action; ++i) clock.RunNext();
        ASSERT_EQ(table->State().GamePhase, GamePhase::Action);
    }

    // Plays until the match is over (bounded): a socket answers its newest message with a legal
    // move when `acts` lets it; the clock runs only while nobody moves.
    using Policy = std::function<bool(SocketHandle, const CommandDTO&, const ChosenMove&)>;
    // `seen` is told of every message as it is read (by its index in got[socket]).
    void PlayUntilDone(const Policy& acts, const std::function<void(SocketHandle, std::size_t)>& seen = {}) {
        // Reading starts at the first message on each call, so whatever is still in the lists is
        // shown to `seen` again unless the test cleared it.
        std::map<SocketHandle, std::size_t> read;
        for (int step = 0; step < 40000 && !table->IsFinished(); ++step) {
            bool moved = false;
            for (SocketHandle s : {kSocketA, kSocketB}) {
                // References into a map stay valid when entries are added, but the vector behind
                // this one can grow and move its elements during a call to the table.
                const std::vector<Received>& mine = got[s];
                if (mine.empty() || read[s] == mine.size()) continue;
                // The size is read anew on each pass, so messages that `seen` itself causes, such
                // as the answer to RecoverControl, are shown in the same loop.
                if (seen)
                    for (std::size_t i = read[s]; i < mine.size(); ++i) seen(s, i);
                read[s] = mine.size();
                // Copied because `acts` may call the table, which can append to this very list
                // while the message is in use.
                const CommandDTO last = mine.back().Message;
                const std::optional<ChosenMove> move = ChooseMove(last, table->SeatOf(s));
                if (move && acts(s, last, *move)) {
                    Play(s, *move);
                    moved = true;
                }
            }
            // Time moves on when neither socket played. If nothing is scheduled either, the match
            // can go no further; the loop ends and the tests report a stall.
            if (!moved && !clock.RunNext()) break;
        }
    }

    void Play(SocketHandle s, const ChosenMove& move) {
        switch (move.Kind) {
            case Command::hit: table->Hit(s, move.CardId); break;
            case Command::cover: table->Cover(s, move.CardId, move.Slot); break;
            case Command::grab: table->Grab(s); break;
            case Command::pass: table->Pass(s); break;
            default: break;
        }
    }

    // Returns copies in order of arrival, so a result outlives a later clearing of the lists.
    std::vector<Received> Of(SocketHandle s, Command c) {
        std::vector<Received> out;
        for (const Received& r : got[s])
            if (r.Message.Command == c) out.push_back(r);
        return out;
    }

    // The clock, the random source and the store are declared before the table that uses them, so
    // they are destroyed after it.
    VirtualClockScheduler clock;
    // The fixed seed makes the cards fall the same way on every run.
    SeededRandom random{20261228};
    MemoryTableStore store;
    std::unique_ptr<GameTable> table;
    std::map<SocketHandle, std::vector<Received>> got;
};

// The second player never moves. Its first loss of control is taken back and the second is left to
// stand, so the bot finishes the match and the count ends at 2.
TEST_F(TableFlowsTest, AnIdleSeatLosesControlWhenItsTurnTimeRunsOutAndRecoversItForAWholeTurn) {
    Open();
    SeatBoth();
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    // Read after the search time has passed, as the seat the match is played with.
    const int seatB = table->SeatOf(kSocketB);
    int lost = 0;
    double recoveredAt = -1;
    PlayUntilDone([](SocketHandle s, const CommandDTO&, const ChosenMove&) { return s == kSocketA; },
                  [&](SocketHandle s, std::size_t index) {
                      // A copy, because RecoverControl below adds messages to the list it comes
                      // from.
                      const Received r = got[s][index];
                      if (s != kSocketB || r.Message.Command != Command::lost_control) return;
                      ++lost;
                      // The bot took over exactly when the seat's own timer read zero.
                      ASSERT_GT(index, 0u);
                      // The message just before carried the timer that ran out. If it said 20000,
                      // lost_control has to follow 20 seconds later, within a millisecond.
                      const Received before = got[s][index - 1];
                      EXPECT_NEAR(r.At - before.At, before.Message.TimeLeft / 1000.0, 1e-3)
                          << engine::EnumToName(before.Message.Command, kCommandNames) << " timer "
                          << static_cast<int>(before.Message.GameTimerFor);
                      // Taking the seat back must grant a full turn and not the rest of the old
                      // one; the small margin absorbs rounding in the sums.
                      if (recoveredAt >= 0) EXPECT_GE(r.At, recoveredAt + GameTable::kTimeForTurnMs / 1000.0 - 1e-6);
                      EXPECT_EQ(r.Message.RecoverPlayerPosition, seatB);
                      if (lost == 1) {
                          table->RecoverControl(kSocketB);
                          recoveredAt = clock.Now();
                          EXPECT_FALSE(table->State().PositionPlayer.Find(seatB)->ControlledByBot);
                      }
                  });
    ASSERT_TRUE(table->IsFinished()) << "the match stalled";
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(Of(kSocketA, Command::recover_control).size(), 1u);
    // The other seat was shown the bot-played seat offline.
    const std::vector<Received> lostA = Of(kSocketA, Command::lost_control);
    ASSERT_EQ(lostA.size(), 2u);
    const PlayerData* shown = lostA.back().Message.PositionPlayer.Find(seatB);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->ControlledByBot);
    EXPECT_FALSE(shown->Online);
    EXPECT_EQ(Of(kSocketA, Command::game_done).size(), 1u);
}

// The modes differ in what happens to an attacker who may add cards but does nothing. With
// podkidnoy 1 or 2 the table passes for the seat, which keeps control; with 0 the seat loses
// control.
TEST_F(TableFlowsTest, AnIdleCoAttackerPassesInTheThrowInModesAndLosesControlOtherwise) {
    struct Case {
        int podkidnoy;
        bool keepsControl;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(testing::Message() << "podkidnoy " << c.podkidnoy);
        // The fixture is shared by all three cases, and both PlayUntilDone and Of would otherwise
        // count the previous match again.
        got.clear();
        Open(GameMode::Rating, c.podkidnoy);
        SeatBoth();
        clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
        const int seatB = table->SeatOf(kSocketB);
        int passesSentByB = 0;
        // B plays only what it must: its defence and its lead onto an empty table.
        PlayUntilDone([&](SocketHandle s, const CommandDTO& last, const ChosenMove& move) {
            if (s == kSocketA) return true;
            // B has to act when it defends or when the table is empty and it must lead. Any other
            // move offered to it is a chance to throw in, which it lets run out.
            const bool must = last.Defender == seatB || last.Table.empty();
            if (must && move.Kind == Command::pass) ++passesSentByB;
            return must;
        });
        ASSERT_TRUE(table->IsFinished()) << "the match stalled";
        int passedForB = 0;
        // Passes are counted as A saw them, including those B sent itself. With 5 seen and 2 sent,
        // the table passed 3 times on its own, and that difference is what must be above zero.
        for (const Received& r : Of(kSocketA, Command::pass)) passedForB += r.Message.Sender == seatB ? 1 : 0;
        const std::size_t lost = Of(kSocketB, Command::lost_control).size();
        if (c.keepsControl) {
            EXPECT_EQ(lost, 0u);
            EXPECT_GT(passedForB - passesSentByB, 0);
        } else {
            EXPECT_GT(lost, 0u);
        }
    }
}

// Two of the three seats are taken, so the start is still open to be forced. The creator's call
// skips the rest of the search and puts a bot on seat 3.
TEST_F(TableFlowsTest, OnlyTheCreatorForcesTheStartAndARefusalKeepsTheOtherAtTheTable) {
    Open(GameMode::Free);
    ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
    ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
    // Clears the messages of the joins, so that the single one counted below is the refusal.
    got.clear();
    table->ForceStart(kSocketB);
    ASSERT_EQ(got[kSocketB].size(), 1u);
    EXPECT_EQ(got[kSocketB][0].Message.Command, Command::validation_error);
    // The refusal names the command it answers, and it goes to the sender alone.
    EXPECT_EQ(got[kSocketB][0].Message.ErrorCommand, Command::force_start);
    EXPECT_TRUE(got[kSocketA].empty());
    EXPECT_EQ(table->SeatOfUser(kUserB), 2);
    EXPECT_EQ(table->State().GamePhase, GamePhase::Search);

    table->ForceStart(kSocketA);
    EXPECT_EQ(table->State().GamePhase, GamePhase::PrepareGame);
    EXPECT_EQ(Of(kSocketB, Command::game_start).size(), 1u);
    const PlayerData* bot = table->State().PositionPlayer.Find(3);
    ASSERT_TRUE(bot);
    EXPECT_TRUE(bot->IsBot);
    UntilAction();
    // Once the match runs, even the creator is refused.
    got.clear();
    table->ForceStart(kSocketA);
    ASSERT_EQ(got[kSocketA].size(), 1u);
    EXPECT_EQ(got[kSocketA][0].Message.Command, Command::validation_error);
}

// Places are given from the bottom whatever number is sent: the first to give up asks for 1 and
// gets 3, the second asks for 7 and gets 2, and the bot that stays is left with 1.
TEST_F(TableFlowsTest, GivingUpTakesTheWorstPlaceStillOpenWhateverPlaceWasSent) {
    Open();
    SeatBoth();
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    UntilAction();
    const int seatA = table->SeatOf(kSocketA), seatB = table->SeatOf(kSocketB);
    got.clear();
    table->ForceFinish(kSocketA, 1);
    // The cards go at once, while the podium entry has to wait for the end of the round.
    EXPECT_EQ(table->State().Cards.HandCount(seatA), 0);
    // Not shown before the round's end.
    for (const Received& r : got[kSocketB]) EXPECT_FALSE(r.Message.Podium.Contains(seatA));
    // fill_ready marks the end of the round. The count of 200 events keeps a stalled table from
    // looping for ever.
    for (int i = 0; i < 200 && Of(kSocketB, Command::fill_ready).empty() && !table->IsFinished(); ++i) clock.RunNext();
    std::vector<Received> out = Of(kSocketB, Command::fill_ready);
    // If the round was also the last, no refill follows and game_done carries the result instead.
    if (out.empty()) out = Of(kSocketB, Command::game_done);
    ASSERT_FALSE(out.empty());
    const CommandDTO& first = out.front().Message;
    EXPECT_NE(std::find(first.PlayersOut.begin(), first.PlayersOut.end(), seatA), first.PlayersOut.end());
    ASSERT_TRUE(first.Podium.Find(seatA));
    EXPECT_EQ(first.Podium.Find(seatA)->Place, 3);
    // The loss of rating is already booked here, with no need to wait for the other seats to
    // finish.
    EXPECT_EQ(store.ratingDiff[kUserA], -20);
    EXPECT_EQ(store.users[kUserA].Coins, 400);  // the stake is spent

    // The next to give up takes the next place from the bottom, though it asks for the last.
    table->ForceFinish(kSocketB, 7);
    for (int i = 0; i < 200 && !table->IsFinished(); ++i) clock.RunNext();
    ASSERT_TRUE(table->IsFinished());
    const std::vector<Received> done = Of(kSocketA, Command::game_done);
    ASSERT_EQ(done.size(), 1u);
    const SeatMap<PodiumElement>& podium = done[0].Message.Podium;
    ASSERT_EQ(podium.size(), 3u);
    EXPECT_EQ(podium.Find(seatA)->Place, 3);
    EXPECT_EQ(podium.Find(seatB)->Place, 2);
    // The seats 1, 2 and 3 add up to 6, so taking away the two players' seats leaves the bot's:
    // with 1 and 3 it is 2.
    EXPECT_EQ(podium.Find(6 - seatA - seatB)->Place, 1);
    // Each player has one game counted, though the first gave up early and the match went on
    // without it.
    EXPECT_EQ(store.games[kUserA], 1);
    EXPECT_EQ(store.games[kUserB], 1);
    // A seat that is out cannot give up again.
    got.clear();
    table->ForceFinish(kSocketA, 3);
    ASSERT_EQ(got[kSocketA].size(), 1u);
    EXPECT_EQ(got[kSocketA][0].Message.Command, Command::validation_error);
}

// Runs 36 matches: three throw-in settings, with and without step by step, and six moments for
// giving up.
TEST_F(TableFlowsTest, AMatchWithASurrenderAlwaysFinishesWithEveryPlaceGivenOnce) {
    // Whatever the seat was doing when it gave up (leading, throwing in, defending), the others
    // play the match to its end.
    for (int podkidnoy : {0, 1, 2})
        for (bool stepByStep : {false, true})
            for (int when : {0, 1, 2, 3, 5, 8}) {
                SCOPED_TRACE(testing::Message() << "podkidnoy " << podkidnoy << ", step by step " << stepByStep
                                                << ", after " << when << " moves");
                got.clear();
                Open(GameMode::Rating, podkidnoy, stepByStep);
                SeatBoth();
                clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
                UntilAction();
                int moves = 0;
                bool gaveUp = false;
                PlayUntilDone([&](SocketHandle s, const CommandDTO&, const ChosenMove&) {
                    // B plays every move it is offered. A falls through to the lines below until
                    // it has given up and plays nothing afterwards.
                    if (s != kSocketA || gaveUp) return s == kSocketB;
                    // The counter goes up after the comparison, so with `when` at 2 the first and
                    // second moves are played and the third chance is used to give up.
                    if (moves++ < when) return true;
                    table->ForceFinish(kSocketA, 2);
                    gaveUp = true;
                    // The move was chosen before the surrender, so it must not be played any more.
                    return false;
                });
                ASSERT_TRUE(table->IsFinished()) << "the match stalled";
                const std::vector<Received> done = Of(kSocketB, Command::game_done);
                ASSERT_EQ(done.size(), 1u);
                std::vector<int> places;
                for (const auto& [seat, e] : done[0].Message.Podium) places.push_back(e.Place);
                std::sort(places.begin(), places.end());
                // Sorting makes the check independent of the seats: a place given twice or left
                // out changes the list.
                EXPECT_EQ(places, (std::vector<int>{1, 2, 3}));
                // A match can end before A has made enough moves to give up, and then its place is
                // whatever it earned.
                if (gaveUp) EXPECT_EQ(done[0].Message.Podium.Find(table->SeatOf(kSocketA))->Place, 3);
            }
}

// Each refused kick must leave B on seat 2, so the four of them run one after another on the same
// table before the one that works.
TEST_F(TableFlowsTest, TheCreatorKicksBeforeTheStartTheStakeComesBackAndOthersAreRefused) {
    Open(GameMode::Free);
    ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
    ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
    EXPECT_EQ(store.users[kUserB].Chips, 400);

    struct Refused {
        const char* what;
        SocketHandle from;
        std::string kickId;
    };
    // Ids come as text. The last one starts with B's own id, so a reader that stopped at the first
    // letter would take 2x for 2 and kick B.
    for (const Refused& r :
         {Refused{"by a player who is not the creator", kSocketB, "1"}, Refused{"of the creator itself", kSocketA, "1"},
          Refused{"of nobody at the table", kSocketA, "77"}, Refused{"of no id", kSocketA, "2x"}}) {
        got.clear();
        table->Kick(r.from, r.kickId);
        ASSERT_EQ(got[r.from].size(), 1u) << r.what;
        EXPECT_EQ(got[r.from][0].Message.Command, Command::validation_error) << r.what;
        EXPECT_EQ(got[r.from][0].Message.ErrorCommand, Command::kick) << r.what;
        EXPECT_EQ(table->SeatOfUser(kUserB), 2) << r.what;
    }

    got.clear();
    table->Kick(kSocketA, "2");
    // Seat 0 means the user has no seat.
    EXPECT_EQ(table->SeatOfUser(kUserB), 0);
    EXPECT_EQ(store.users[kUserB].Chips, 500);
    // The kick is noted in the store and the reservation is dropped, both under the pair of room
    // and user.
    EXPECT_TRUE(store.kicked.contains({kRoom, kUserB}));
    EXPECT_FALSE(store.reserved.contains({kRoom, kUserB}));
    // The kicked player gets the message as well, though its seat is already gone from the list.
    for (SocketHandle s : {kSocketA, kSocketB}) {
        ASSERT_EQ(got[s].size(), 1u);
        EXPECT_EQ(got[s][0].Message.Command, Command::player_left);
        EXPECT_FALSE(got[s][0].Message.PositionPlayer.Contains(2));
    }
    // After the deal nobody is kicked.
    ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);  // the table itself leaves the refusal to its owner
    // Starting deals the cards, and from then on the creator's kick is answered with a refusal.
    table->ForceStart(kSocketA);
    got.clear();
    table->Kick(kSocketA, "2");
    EXPECT_EQ(table->SeatOfUser(kUserB), 2);
    ASSERT_EQ(got[kSocketA].size(), 1u);
    EXPECT_EQ(got[kSocketA][0].Message.Command, Command::validation_error);
}

// Three users fill the room so that each view of a gift is covered: the sender's, the receiver's
// and an onlooker's.
TEST_F(TableFlowsTest, AGiftAtTheTableIsChargedOnceAndNamesItsSenderOnlyWhereItMay) {
    struct Case {
        bool priv, anon;
        bool receiverSeesSender;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "private " << c.priv << ", anon " << c.anon);
        got.clear();
        Open(GameMode::Free);
        store.gifts.clear();
        // The rose takes 10 gems, so 15 pays for one and leaves 5, too few for the second. The
        // amount is set again for each case because the store is kept.
        store.gems[kUserA] = 15;
        constexpr SocketHandle kSocketC = 13;
        store.users[3] = {"Cid", "", "", "", "-1", 500, 500, 0, 1};
        ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
        ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
        ASSERT_TRUE(table->Join(3, kSocketC).Success);
        // The joins sent messages of their own; after this each socket should hold the gift's echo
        // and nothing else.
        got.clear();
        server::tables::GiftOrder order;
        order.Receiver = kUserB;
        order.Codename = "rose";
        order.Private = c.priv;
        order.Anon = c.anon;
        EXPECT_EQ(table->SendGift(kSocketA, order), 0);
        ASSERT_EQ(store.gifts.size(), 1u);
        EXPECT_EQ(store.gifts[0].Sender, kUserA);
        EXPECT_EQ(store.gems[kUserA], 5);
        for (SocketHandle s : {kSocketA, kSocketB, kSocketC}) {
            ASSERT_EQ(got[s].size(), 1u);
            const CommandDTO& echo = got[s][0].Message;
            EXPECT_EQ(echo.Command, Command::chat_message);
            EXPECT_EQ(echo.ChatType.value_or(""), "profile_gift");
            EXPECT_EQ(echo.ReceiverId.value_or(""), "2");
            EXPECT_EQ(echo.Codename.value_or(""), "rose");
            EXPECT_EQ(echo.Priv, c.priv);
            EXPECT_EQ(echo.Anon, c.anon);
            // The sender always sees its own id. In a public gift everyone does, in a private one
            // the receiver but not the onlooker, and in an anonymous one neither of them.
            const bool named = s == kSocketA || (s == kSocketB && c.receiverSeesSender) || (!c.priv && !c.anon);
            // An absent id and an empty one count as the same here: no name shown.
            EXPECT_EQ(echo.SenderId.value_or(""), named ? "1" : "") << "socket " << s;
        }
        // The second gift finds the balance short: the error code of gems, nothing charged.
        got.clear();
        // A short balance comes back as the return value, while the other sockets are told
        // nothing.
        EXPECT_EQ(table->SendGift(kSocketA, order), GameTable::kCodeNoGems);
        EXPECT_EQ(store.gems[kUserA], 5);
        EXPECT_EQ(store.gifts.size(), 1u);
        EXPECT_TRUE(got[kSocketB].empty());
    }
}

TEST_F(TableFlowsTest, AGiftToABotOrToNobodySeatedIsRefusedWithNoCharge) {
    Open(GameMode::Free);
    store.gems[kUserA] = 100;
    ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
    ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
    table->ForceStart(kSocketA);  // seat 3 is a bot
    // Tries the id 0, the sender itself and an id that nobody at the table holds.
    for (int64_t receiver : {int64_t{0}, int64_t{kUserA}, int64_t{99}}) {
        got.clear();
        server::tables::GiftOrder order;
        order.Receiver = receiver;
        order.Codename = "rose";
        // These refusals also return 0, so 0 alone does not mean the gift was sent; the sender
        // learns of it from the validation_error.
        EXPECT_EQ(table->SendGift(kSocketA, order), 0);
        ASSERT_EQ(got[kSocketA].size(), 1u) << receiver;
        EXPECT_EQ(got[kSocketA][0].Message.Command, Command::validation_error);
        EXPECT_EQ(got[kSocketA][0].Message.ErrorCommand, Command::send_gift);
        EXPECT_TRUE(got[kSocketB].empty());
    }
    EXPECT_EQ(store.gems[kUserA], 100);
    EXPECT_TRUE(store.gifts.empty());
}

TEST_F(TableFlowsTest, AFreeRoomPlaysItsNextGameAndLeavesOutASeatThatCannotPay) {
    Open(GameMode::Free);
    SeatBoth();
    table->ForceStart(kSocketA);
    PlayUntilDone([](SocketHandle, const CommandDTO&, const ChosenMove&) { return true; });
    ASSERT_TRUE(table->IsFinished());
    const double doneAt = clock.Now();
    // Read after the first match was paid out, so the next stake can be checked as exactly 100
    // less.
    const int64_t chipsA = store.users[kUserA].Chips;
    store.users[kUserB].Chips = 40;  // short of the next stake
    got.clear();
    // Runs event by event until the next game is announced, or until nothing is left to run.
    while (Of(kSocketA, Command::wait_for_other).empty() && clock.RunNext()) {}
    const std::vector<Received> next = Of(kSocketA, Command::wait_for_other);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(next[0].At - doneAt, table->NextGameDelay(), 1e-6);
    // This comes to 10 seconds.
    EXPECT_DOUBLE_EQ(table->NextGameDelay(), 2.0 * 3 + 4);
    const CommandDTO& m = next[0].Message;
    EXPECT_EQ(m.GamePhase, GamePhase::Search);
    EXPECT_EQ(m.TimeForSearch, GameTable::kTimeForSearchMs);
    EXPECT_EQ(m.TimeLeft, GameTable::kTimeForSearchMs);
    // The bot's seat is emptied along with B's, so A is alone when the new search begins.
    EXPECT_EQ(m.PositionPlayer.size(), 1u);
    EXPECT_TRUE(m.PositionPlayer.Contains(table->SeatOf(kSocketA)));
    ASSERT_TRUE(m.BankHistory);
    ASSERT_EQ(m.BankHistory->Items.size(), 1u);
    EXPECT_EQ(m.BankHistory->Items[0].PlayerId, "1");
    EXPECT_EQ(m.BankHistory->Items[0].ChipsAmount, 100);
    EXPECT_EQ(store.users[kUserA].Chips, chipsA - 100);
    // The seat that could not pay is told without its seat, charged nothing and unreserved.
    const std::vector<Received> toB = Of(kSocketB, Command::wait_for_other);
    ASSERT_EQ(toB.size(), 1u);
    EXPECT_TRUE(toB[0].Message.PositionPlayer.Find(2) == nullptr);
    EXPECT_EQ(store.users[kUserB].Chips, 40);
    EXPECT_FALSE(store.reserved.contains({kRoom, kUserB}));
    EXPECT_EQ(store.rooms[kRoom].Phase, static_cast<int>(GamePhase::Search));

    // The second game runs like the first.
    ASSERT_FALSE(table->IsFinished());
    // A sits alone for the whole search and confirms after it. The match can still be played, as
    // the empty seats go to bots.
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    table->Confirm(kSocketA);
    PlayUntilDone([](SocketHandle, const CommandDTO&, const ChosenMove&) { return true; });
    ASSERT_TRUE(table->IsFinished());
    // The lists were cleared after the first match, so the one game_done is the second's, whereas
    // the store's count of 2 covers both.
    EXPECT_EQ(Of(kSocketA, Command::game_done).size(), 1u);
    EXPECT_EQ(store.games[kUserA], 2);
    // No stake may still be held once a match is over.
    EXPECT_TRUE(store.stakes.empty());

    // When nobody can pay, the room closes.
    store.users[kUserA].Chips = 0;
    // Also stops when nothing is scheduled, so a room that stays open fails the next check and
    // does not hang the test.
    while (!table->IsClosed() && clock.RunNext()) {}
    EXPECT_TRUE(table->IsClosed());
    // A single entry shows that the store was told once and not again.
    EXPECT_EQ(store.closed, (std::vector<int64_t>{kRoom}));
}

// Nobody confirms here, so the table is still in the confirmation when the players go. Each gets
// its 100 chips back, from 400 to 500, and the room closes with the second.
TEST_F(TableFlowsTest, LeavingDuringTheConfirmationRefundsAndABotTakesTheSeatUntilNoPlayerIsLeft) {
    Open(GameMode::Free);
    ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
    ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    ASSERT_EQ(table->State().GamePhase, GamePhase::Confirmation);
    EXPECT_EQ(store.rooms[kRoom].Phase, static_cast<int>(GamePhase::Confirmation));

    table->Leave(kSocketB, false);
    EXPECT_EQ(store.users[kUserB].Chips, 500);
    EXPECT_FALSE(store.reserved.contains({kRoom, kUserB}));
    // The bot sits down at once, because one player remains who may still confirm and play.
    const PlayerData* seat2 = table->State().PositionPlayer.Find(2);
    ASSERT_TRUE(seat2);
    EXPECT_TRUE(seat2->IsBot);
    EXPECT_FALSE(table->IsClosed());

    table->Leave(kSocketA, false);
    EXPECT_TRUE(table->IsClosed());
    EXPECT_EQ(store.users[kUserA].Chips, 500);
    EXPECT_TRUE(store.stakes.empty());
    EXPECT_EQ(store.closed, (std::vector<int64_t>{kRoom}));
    // Nothing starts a match of bots afterwards.
    clock.AdvanceBy(60);
    // A minute gives a timer left over from the confirmation time to fire, which must not bring
    // the closed table back to life.
    EXPECT_NE(table->State().GamePhase, GamePhase::Action);
    EXPECT_TRUE(Of(kSocketA, Command::game_start).empty());
}

}  // namespace
}  // namespace zavik::test
