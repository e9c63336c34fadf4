// Move-check tests for the seat gameState.Position: hits, covers, transfers, grabs and passes,
// and the choice of the slot a dropped card covers.

#include "rules/GameState.h"
#include "rules/ValidationHelper.h"

#include "state_fixture.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using test::C;
using test::Id;

// Seat 1 (a person) attacks seat 2 in a three-seat room; trumps are spades.
GameState Attack() {
    GameState s = test::MakeState(3, {2, 3});
    test::Roles(s, 1, 2, 3);
    s.Podkidnoy = 1;
    test::Hand(s, 1, {"7C", "9D", "KH", "8S"});
    test::Hand(s, 2, {"6D", "JH", "AS", "QD"});
    test::Hand(s, 3, {"10C"});
    return s;
}

TEST(ValidationHit, RankMustLieOnTheTable) {
    GameState s = Attack();
    EXPECT_TRUE(ValidationHelper::ValidateHit(s, Id("7C")));    // empty table: any card in hand
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("10C")));  // not in seat 1's hand
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, "nonsense"));
    test::Slot(s, "7H", "9H");
    EXPECT_TRUE(ValidationHelper::ValidateHit(s, Id("7C")));  // the hit's rank
    EXPECT_TRUE(ValidationHelper::ValidateHit(s, Id("9D")));  // a rank only the cover card has
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("KH")));
    s.GamePhase = GamePhase::FillCards;
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("7C")));
}

TEST(ValidationHit, RefusedForBotSeatsAndSeatsWithoutPlayer) {
    GameState s = Attack();
    s.PositionPlayer.Find(1)->ControlledByBot = true;
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("7C")));
    s.PositionPlayer.Remove(1);
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("7C")));
}

TEST(ValidationHit, LimitsAndPermissions) {
    GameState s = Attack();
    s.Position = 3;
    s.PositionPlayer.Find(3)->ControlledByBot = false;
    s.FirstAttack = true;
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("10C")));  // only the attacker in the first attack
    s.FirstAttack = false;
    test::Slot(s, "10H");
    EXPECT_TRUE(ValidationHelper::ValidateHit(s, Id("10C")));  // the second attacker in mode 1
    s.Podkidnoy = 0;
    EXPECT_FALSE(ValidationHelper::ValidateHit(s, Id("10C")));

    // The defender's cards bound the uncovered hits.
    GameState full = Attack();
    test::Slot(full, "7H");
    test::Slot(full, "7D");
    test::Slot(full, "7S");
    test::Slot(full, "KD");
    EXPECT_FALSE(ValidationHelper::ValidateHit(full, Id("7C")));  // four cards against four uncovered
}

TEST(ValidationCover, OnlyTheUncoveredHitOfTheSlotThatTheCardBeats) {
    GameState s = Attack();
    s.Position = 2;
    s.PositionPlayer.Find(2)->ControlledByBot = false;
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("JH"), 1));  // empty table
    test::Slot(s, "10H");
    test::Slot(s, "7D", "9D");
    EXPECT_TRUE(ValidationHelper::ValidateCover(s, Id("JH"), 1));
    EXPECT_TRUE(ValidationHelper::ValidateCover(s, Id("AS"), 1));   // a trump
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("6D"), 1));  // another plain suit
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("JH"), 3));  // no such slot
    // Slot 2 is beaten already: no third card, even one that beats both its cards.
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("QD"), 2));
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("AS"), 2));
    // Only the defender covers, and only from its own hand.
    s.Position = 1;
    s.PositionPlayer.Find(1)->ControlledByBot = false;
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("KH"), 1));
    s.Position = 2;
    EXPECT_FALSE(ValidationHelper::ValidateCover(s, Id("KH"), 1));
}

TEST(ValidationTransfer, SameRankOnAnUntouchedTable) {
    GameState s = Attack();
    s.Perevodnoy = true;
    s.Position = 2;
    s.PositionPlayer.Find(2)->ControlledByBot = false;
    test::Hand(s, 3, {"2C", "3C"});
    test::Slot(s, "6H");
    EXPECT_TRUE(ValidationHelper::ValidatePassing(s, Id("6D")));
    EXPECT_FALSE(ValidationHelper::ValidatePassing(s, Id("QD")));  // another rank
    s.Perevodnoy = false;
    EXPECT_FALSE(ValidationHelper::ValidatePassing(s, Id("6D")));
    s.Perevodnoy = true;
    test::Slot(s, "6C", "AS");  // a covered hit: too late to transfer
    EXPECT_FALSE(ValidationHelper::ValidatePassing(s, Id("6D")));
    EXPECT_FALSE(ValidationHelper::ValidatePassigCard(s, Id("6D")));
}

TEST(ValidationGrabAndPass, WhoMayDoWhat) {
    GameState s = Attack();
    for (int seat = 1; seat <= 3; ++seat) s.PositionPlayer.Find(seat)->ControlledByBot = false;
    s.Position = 2;
    EXPECT_FALSE(ValidationHelper::ValidateGrab(s));  // empty table
    test::Slot(s, "7H");
    EXPECT_TRUE(ValidationHelper::ValidateGrab(s));
    s.Position = 1;
    EXPECT_FALSE(ValidationHelper::ValidateGrab(s));

    // Pass: not while a hit is uncovered, unless the defender grabbed.
    EXPECT_FALSE(ValidationHelper::ValidatePass(s));
    s.CardsGrabbed = true;
    EXPECT_TRUE(ValidationHelper::ValidatePass(s));
    s.CardsGrabbed = false;
    GameState covered = Attack();
    for (int seat = 1; seat <= 3; ++seat) covered.PositionPlayer.Find(seat)->ControlledByBot = false;
    test::Slot(covered, "7H", "8H");
    EXPECT_TRUE(ValidationHelper::ValidatePass(covered));
    covered.Position = 2;
    EXPECT_FALSE(ValidationHelper::ValidatePass(covered));  // the defender
    covered.Position = 1;
    covered.AddPass(1);
    EXPECT_FALSE(ValidationHelper::ValidatePass(covered));  // passed already
    covered.Pass.clear();
    covered.StepByStep = true;
    covered.CurrentAttacker = 3;
    EXPECT_FALSE(ValidationHelper::ValidatePass(covered));  // not the current attacker
    covered.Position = 3;
    EXPECT_TRUE(ValidationHelper::ValidatePass(covered));
}

TEST(ValidationSlot, OptimalCoverTarget) {
    const CardSuit trump = CardSuit::suit_S;
    CardValue plainTen = C("10H", 2);
    plainTen.TablePosition = 1;
    CardValue trumpNine = C("9S", 2);
    trumpNine.TablePosition = 2;
    CardValue plainKing = C("KH", 2);
    plainKing.TablePosition = 3;
    EXPECT_EQ(ValidationHelper::FindOptimalCardForCover(trump, {plainTen, trumpNine}, C("AS")), 2);
    EXPECT_EQ(ValidationHelper::FindOptimalCardForCover(trump, {plainTen, plainKing}, C("AH")), 3);
    EXPECT_EQ(ValidationHelper::FindOptimalCardForCover(trump, {plainTen, plainKing}, C("AS")), 3);
    EXPECT_EQ(ValidationHelper::FindOptimalCardForCover(trump, {plainTen, trumpNine}, C("6D")), -1);
    EXPECT_EQ(ValidationHelper::FindOptimalCardForCover(trump, {}, C("AS")), -1);
    // Equal costs: the earlier card wins.
    CardValue otherTen = C("10D", 2);
    otherTen.TablePosition = 4;
    EXPECT_EQ(ValidationHelper::FindOptimalCardForCover(trump, {otherTen, plainTen}, C("2S")), 4);
}

}  // namespace
}  // namespace zavik
