// The main player's moves: checks on the last snapshot with the hand as the hand view holds it,
// the local echo that a second move is checked against, the transfer block, the quick-drop cover
// target, the option buttons and the sends.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "game_moves_fixture.h"
#include "rules/CardsHelper.h"

namespace zavik::test {
namespace {

using R = CardRank;
using S = CardSuit;

// The tests share one pattern. Each builds a snapshot, hands it to Start and calls the game's
// moves as the player's input would. It then reads three places: LastCommand for the local echo,
// the channel for what was sent, and the view log for what was shown. A refused move is therefore
// seen as an unchanged table, no new send and, for a hit or transfer, a card rebuilt into the
// hand.
class MovesTest : public GameMovesFixture {};

TEST_F(MovesTest, TwoQuickHitsAreEchoedAtOnceAndTheSecondIsCheckedAgainstTheFirst) {
    // The arguments are the number of seats, the main player's seat, the attacker and the
    // defender: here two seats, with seat 1 attacking seat 2.
    CommandDTO snapshot = ActionSnapshot(2, 1, 1, 2);
    // The last number places a card in a hand as 10 plus the seat, so 11 is the main player's and
    // 12 the opponent's. The opponent's cards carry rank_I and suit_I in place of a real rank and
    // suit.
    snapshot.Hands = {Card("a", R::rank_6, S::suit_S, 11), Card("b", R::rank_6, S::suit_D, 11),
                      Card("c", R::rank_9, S::suit_C, 11), Card("d", R::rank_I, S::suit_I, 12),
                      Card("e", R::rank_I, S::suit_I, 12), Card("f", R::rank_I, S::suit_I, 12)};
    Start(snapshot);
    const CardValue six = Card("a", R::rank_6, S::suit_S, 11);
    const CardValue otherSix = Card("b", R::rank_6, S::suit_D, 11);
    const CardValue nine = Card("c", R::rank_9, S::suit_C, 11);

    // No server answer is fed to the game between the two hits, so the table that the second one
    // is checked against can only be the echo of this one.
    game->SendHitOrPassing(six, 1);
    ASSERT_EQ(game->LastCommand()->Table.size(), 1u) << "the hit is shown before the server answers";
    EXPECT_EQ(views->Log->Count("S2v0.Throw(card a, 1, true, false, false)"), 1);
    EXPECT_EQ(views->Log->Count("StatusBar.SpawnGoCover"), 0) << "the main player attacks";

    // The hand view has let the first card go; the nine matches no rank on the table now.
    HandOf(1)->Values = {otherSix, nine};
    // With a single 6 on the table a 9 may not be thrown in. The refusal leaves the table alone
    // and has the hand view rebuilt, which brings the dragged card back.
    game->SendHitOrPassing(nine, 2);
    EXPECT_EQ(views->Log->Count("S2v0.Hand.RebuildCards(true, 0.3, 0 objects, \"\")"), 1) << "the card goes back";
    // The second 6 matches the rank of the echoed one, so it passes the same check that stopped
    // the nine, and the table grows to two cards.
    game->SendHitOrPassing(otherSix, 2);
    EXPECT_EQ(game->LastCommand()->Table.size(), 2u);
    // The whole list is compared, so it also proves that the refused nine never reached the
    // channel.
    EXPECT_EQ(channel.Sends(), (std::vector<std::string>{"HitCard(rank_6 suit_S)", "HitCard(rank_6 suit_D)"}));
}

// Seat 3 attacks the main player in seat 1, who holds a 7 to transfer with. The block lasts about
// a second from the hit: after 0.6 s some 0.4 s are left, and after 0.45 s more the time left is
// below zero and the same transfer goes through.
TEST_F(MovesTest, ATransferSoonAfterAHitIsRefusedUntilTheBlockIsOver) {
    CommandDTO snapshot = ActionSnapshot(3, 1, 3, 1);
    snapshot.SecondAttacker = 2;
    snapshot.Perevodnoy = true;
    snapshot.Hands = {Card("m1", R::rank_7, S::suit_S, 11), Card("m2", R::rank_K, S::suit_C, 11),
                      Card("x1", R::rank_I, S::suit_I, 12), Card("x2", R::rank_I, S::suit_I, 12),
                      Card("y1", R::rank_I, S::suit_I, 13)};
    Start(snapshot);
    // A negative value stands for no block at all as well as for one that has run out, so callers
    // need only compare with zero.
    EXPECT_LT(game->PassingBlockTimeLeft(), 0) << "no block before any hit";

    // The hit is a copy of the snapshot with one card moved. The hidden y1 is the last entry of
    // Hands, which is why pop_back takes the right one, and it reappears on the table as an open 7
    // of diamonds.
    CommandDTO hit = snapshot;
    hit.Command = Command::hit;
    hit.Sender = 3;
    hit.GameTimerFor = TimerFor::defend;
    hit.CardValue = Card("y1", R::rank_7, S::suit_D, kPositionTable, 1);
    hit.Hands.pop_back();
    hit.Table = {hit.CardValue};
    game->Hit(hit);
    EXPECT_EQ(views->Log->Count("StatusBar.SpawnGoCover()"), 1) << "the first card against the main player";

    StepSeconds(0.6f);
    const CardValue seven = Card("m1", R::rank_7, S::suit_S, 11);
    // The 7 matches the rank on the table and place 2 is free, so the block is the only thing in
    // its way. The identical call succeeds further down.
    game->SendHitOrPassing(seven, 2);
    EXPECT_TRUE(channel.Sends().empty()) << "refused inside the block";
    EXPECT_NEAR(game->PassingBlockTimeLeft(), 0.4f, 0.02f);
    // The refused card is sent back to the hand view, just as after a hit that the rules do not
    // allow.
    EXPECT_EQ(views->Log->Count("S3v0.Hand.RebuildCards(true, 0.3"), 1);

    StepSeconds(0.45f);
    EXPECT_LT(game->PassingBlockTimeLeft(), 0);
    game->SendHitOrPassing(seven, 2);
    EXPECT_EQ(channel.Sends(), std::vector<std::string>{"Passing(rank_7 suit_S)"});
    // The defence moves from seat 1 to seat 2 in the local copy at once, before any server answer.
    EXPECT_EQ(game->LastCommand()->Defender, 2) << "the echo passes the defence on";
    EXPECT_GT(game->PassingBlockTimeLeft(), 0.9f) << "the own transfer starts the block again";
}

// The second argument of FindOptimalCardForCover limits which table cards are considered, and the
// result is the table position to cover. Trump 7 beats both cards, but the 9 of clubs can deal
// with the 6, so the trump is best spent on the 10 at position 2.
TEST_F(MovesTest, AQuickDropSpendsATrumpWhereNoPlainCardOfTheHandCould) {
    // Trump hearts. On the table an uncovered plain 10 and an uncovered plain 6 of clubs; in the
    // hand the trump 7 being dropped and the plain 9 of clubs, which beats the 6 but not the 10.
    CommandDTO snapshot = ActionSnapshot(2, 1, 2, 1);
    snapshot.GameTimerFor = TimerFor::defend;
    snapshot.Hands = {Card("t7", R::rank_7, S::suit_H, 11), Card("c9", R::rank_9, S::suit_C, 11),
                      Card("o1", R::rank_I, S::suit_I, 12)};
    snapshot.Table = {Card("c6", R::rank_6, S::suit_C, kPositionTable, 1),
                      Card("c10", R::rank_10, S::suit_C, kPositionTable, 2)};
    Start(snapshot);
    const CardValue trump7 = Card("t7", R::rank_7, S::suit_H, 11);
    const CardValue nine = Card("c9", R::rank_9, S::suit_C, 11);
    EXPECT_EQ(game->FindOptimalCardForCover(trump7, 2), 2) << "the 10, whatever the rules engine picked";
    // With the limit at 1 the 10 at position 2 is left out, so the trump falls back to the 6
    // although the nine could have beaten it.
    EXPECT_EQ(game->FindOptimalCardForCover(trump7, 1), 1) << "only the 6 is in sight";
    EXPECT_EQ(game->FindOptimalCardForCover(nine, 2), 1) << "a plain card keeps the rules engine's pick";

    // Position 2 holds the 10. After the echo only the 6 at position 1 remains uncovered, which is
    // the single card counted below.
    game->SendCover(trump7, 2);
    EXPECT_EQ(channel.Sends(), std::vector<std::string>{"CoverCard(rank_7 suit_H, 2)"});
    EXPECT_EQ(CardsHelper::GetNotCoveredCards(game->LastCommand()->Table).size(), 1u) << "the cover is echoed";
    // The count stays at 1 from the trump's cover, so this second move was stopped locally and did
    // not reach the channel.
    game->SendCover(nine, 2);
    EXPECT_EQ(channel.Sends().size(), 1u) << "the 10 is covered already; the nine cannot beat the 10";
}

// Each case sets up one role for seat 1 and checks the visible button, the turn label and what a
// double tap sends. The same game object serves all cases, so every case must start and leave the
// table itself.
TEST_F(MovesTest, TheOptionButtonsFollowTheRoleAndThePass) {
    struct Case {
        const char* name;
        // With podkidnoy at 2 a seat that is neither attacker nor defender may still pass. At 1
        // the second attacker may, and at 0 a seat that is not the attacker gets no button.
        int attacker, secondAttacker, defender, podkidnoy;
        bool firstAttack, stepByStep, grabbed;
        TimerFor timer;
        // Counts hits, not cards: each is laid with its cover, so 2 puts four cards on the table.
        int tableCards;
        // When true, seats 2 and 4 are entered in Pass. The main seat itself is not entered, so
        // its own pass is still to come and would be the last.
        bool mainPassedBefore;
        const char* shown;  // the one button shown, or "" for none
        // What an enabled double tap must send: Pass gives a pass, Grab a grab, and None nothing
        // at all.
        DoubleTapAction tap;
    };
    // Main seat 1 of 4.
    const Case cases[] = {
        {"throw-in 2, neither attacker nor defender", 2, 0, 3, 2, false, false, false, TimerFor::attack, 2, false,
         "PassButton", DoubleTapAction::Pass},
        {"the same when the pass ends the round", 2, 0, 3, 2, false, false, false, TimerFor::attack, 2, true,
         "BeatenButton", DoubleTapAction::Pass},
        {"throw-in 0, not the attacker", 2, 0, 3, 0, false, false, false, TimerFor::attack, 2, false, "",
         DoubleTapAction::None},
        {"throw-in 1, the second attacker", 2, 1, 3, 1, false, false, false, TimerFor::attack, 2, false, "PassButton",
         DoubleTapAction::Pass},
        {"first attack, the attacker", 1, 0, 2, 2, true, false, false, TimerFor::attack, 1, false, "PassButton",
         DoubleTapAction::Pass},
        {"defending", 2, 0, 1, 2, false, false, false, TimerFor::defend, 1, false, "GrabButton", DoubleTapAction::Grab},
        {"defending after a grab", 2, 0, 1, 2, false, false, true, TimerFor::defend, 1, false, "",
         DoubleTapAction::None},
        {"step by step, own turn, empty table", 1, 0, 2, 2, false, true, false, TimerFor::attack, 0, false, "",
         DoubleTapAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandDTO snapshot = ActionSnapshot(4, 1, c.attacker, c.defender);
        snapshot.SecondAttacker = c.secondAttacker;
        snapshot.Podkidnoy = c.podkidnoy;
        snapshot.FirstAttack = c.firstAttack;
        snapshot.StepByStep = c.stepByStep;
        // The turn goes to the attacker in every case, so in the step-by-step case, where the
        // attacker is seat 1, it is the main player's own turn.
        snapshot.CurrentAttacker = c.attacker;
        snapshot.CardsGrabbed = c.grabbed;
        snapshot.GameTimerFor = c.timer;
        snapshot.Hands = {Card("m", R::rank_8, S::suit_S, 11)};
        for (int seat = 2; seat <= 4; ++seat)
            snapshot.Hands.push_back(Card(("h" + std::to_string(seat)).c_str(), R::rank_I, S::suit_I, 10 + seat));
        // Covered pairs: a pass is possible once every hit is beaten.
        for (int i = 0; i < c.tableCards; ++i) {
            // Table positions start at 1, hence i + 1. Ids carry the index, t0 and u0, then t1 and
            // u1, so the cards stay distinct although the ranks and suits repeat.
            CardValue hit = Card(("t" + std::to_string(i)).c_str(), R::rank_6, S::suit_C, kPositionTable, i + 1);
            const CardValue cover = CoverOn(("u" + std::to_string(i)).c_str(), R::rank_7, S::suit_C, hit);
            snapshot.Table.push_back(hit);
            snapshot.Table.push_back(cover);
        }
        if (c.mainPassedBefore) {
            // Every other attacker has passed: the main player's pass would end the round.
            snapshot.Pass = {2, 4};
        }
        Start(snapshot);
        const std::pair<const char*, SkimperGroup*> buttons[] = {{"GrabButton", game->GrabButton.Get()},
                                                                 {"ConfirmButton", game->ConfirmButton.Get()},
                                                                 {"PassButton", game->PassButton.Get()},
                                                                 {"BeatenButton", game->BeatenButton.Get()}};
        // All four buttons are checked against the one expected name. An empty name matches none
        // of them, so such a case demands that all four be hidden.
        for (const auto& [name, group] : buttons) EXPECT_EQ(group->IsShown(), std::string(c.shown) == name) << name;
        EXPECT_EQ(game->YourTurnLabel->activeSelf(), c.stepByStep && c.tableCards == 0);

        // Calls recorded while the table was starting are dropped, so the comparisons below see
        // only what the double taps send.
        channel.calls.clear();
        // The preference is set explicitly both ways, so no case depends on what the one before it
        // left. The tap with the setting off comes first, and the later full comparison would also
        // show a stray send from it.
        Managers::Preferences()->SetDoubleTapActionEnabled(false);
        game->DoubleTap();
        EXPECT_TRUE(channel.Sends().empty()) << "double tap is off";
        Managers::Preferences()->SetDoubleTapActionEnabled(true);
        game->DoubleTap();
        const std::vector<std::string> expected = c.tap == DoubleTapAction::Pass ? std::vector<std::string>{"Pass()"}
                                                  : c.tap == DoubleTapAction::Grab
                                                      ? std::vector<std::string>{"GrabCards()"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(channel.Sends(), expected);
        // Leaves the table so that the next case can start afresh on the same game object.
        game->LeftCallback();
    }
}

// Seat 1 is neither the attacker (2) nor the defender (3), so it has no right to pass or grab.
// Eight calls are made and six sends are expected, in order.
TEST_F(MovesTest, SendsGoOutWithTheirArgumentsAndGuardedMovesSendNothing) {
    CommandDTO snapshot = ActionSnapshot(4, 1, 2, 3);
    snapshot.Hands = {Card("m", R::rank_8, S::suit_S, 11)};
    Start(snapshot);
    // With four seats a request for place 7 goes out as 4, while 2 is passed on unchanged.
    game->SendForceFinish(7);
    game->SendForceFinish(2);
    game->SendKick("user3");
    game->SendChatMessage("0", "chat_phrase_1");
    // The three flags reach the channel in the order given here and appear in the record as 1, 0,
    // 1.
    game->SendGiftMessage("user2", "gift_rose", 1, true, false, true);
    game->SetTimeScale();
    game->SendPass();       // the main player may not pass: throw-in 0, not the attacker
    game->SendGrabCards();  // not the defender
    EXPECT_EQ(channel.Sends(), (std::vector<std::string>{
                                   "ForceFinish(4)", "ForceFinish(2)", "Kick(user3)", "ChatMessage(0, chat_phrase_1)",
                                   "SendGift(user2, gift_rose, 1, 1, 0, 1)", "SetTimeScale(0.250000)"}));

    // While a full snapshot is awaited the moves do nothing.
    channel.onUpdateGame = nullptr;
    // With the callback removed the request gets no answer, so the game stays in the waiting state
    // that the rest of this test needs.
    game->GetUpdateGame();
    channel.calls.clear();
    game->SendHitOrPassing(Card("m", R::rank_8, S::suit_S, 11), 1);
    EXPECT_TRUE(channel.Sends().empty());
    // The move is dropped before the echo as well as before the send, so the local table cannot
    // drift from the snapshot still to come.
    EXPECT_TRUE(game->LastCommand()->Table.empty());
}

}  // namespace
}  // namespace zavik::test
