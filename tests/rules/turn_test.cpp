// Turn-order tests: roles after a round and a transfer, the first attacker, permissions per
// throw-in mode, hit limits, pass resets, the turn timer, round end, places and the loser.

#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"

#include "state_fixture.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using test::C;
using test::Id;

// Checks the turn rules on small hand-built game states. A test lets the fixture make a GameState,
// sets the roles, hands, table slots and options that matter, calls GameHelper, and compares the
// changed fields or the returned answer. The helpers work on the state in place, so within one
// test later expectations build on earlier calls, while the looped tables start each row from a
// fresh state and mostly name the row on failure. ScriptedRandom takes the place of chance, and
// DeckHelper moves cards where a test plays on through a refill.
TEST(TurnRoles, ShiftAfterARound) {
    struct Case {
        const char* name;
        int roomSize;
        std::vector<int> left;
        int attacker, defender;
        bool grabbed;
        // A newSecond of 0 means there is no second attacker, which is the result in the rows
        // where only two active seats remain.
        int newAttacker, newDefender, newSecond;
    } cases[] = {
        {"beaten, four seats", 4, {}, 1, 2, false, 2, 3, 4},
        {"grabbed, four seats", 4, {}, 1, 2, true, 3, 4, 1},
        {"beaten, seat 3 left", 3, {3}, 1, 2, false, 2, 1, 0},
        {"beaten, two seats", 2, {}, 1, 2, false, 2, 1, 0},
        {"grabbed, two seats: the grabber defends again", 2, {}, 1, 2, true, 1, 2, 0},
        {"wraps round", 4, {}, 3, 4, false, 4, 1, 2},
        {"old defender left: one seat further", 4, {2}, 1, 2, false, 3, 4, 1},
        {"seats left on the way", 5, {3, 4}, 1, 2, false, 2, 5, 1},
    };
    // With attacker 1 and defender 2 of four, a beaten round makes the old defender attack: 2, 3,
    // 4. After a grab the defender loses that turn and the seat behind it attacks: 3, 4, 1. With
    // seats 3 and 4 of five gone, a beaten round gives attacker 2, then skips to defender 5 and
    // wraps to second attacker 1.
    for (const Case& c : cases) {
        GameState s = test::MakeState(c.roomSize);
        for (int seat : c.left) test::Leave(s, seat, 1);
        test::Roles(s, c.attacker, c.defender);
        s.CardsGrabbed = c.grabbed;
        // The script is empty because, with an attacker already set, the new roles follow from the
        // seats alone.
        test::ScriptedRandom noDraw{};
        GameHelper::ShiftRoles(s, noDraw);
        EXPECT_EQ(s.Attacker, c.newAttacker) << c.name;
        EXPECT_EQ(s.Defender, c.newDefender) << c.name;
        EXPECT_EQ(s.SecondAttacker, c.newSecond) << c.name;
    }
}

TEST(TurnRoles, FewerThanTwoActiveSeatsChangeNothing) {
    GameState s = test::MakeState(3);
    test::Leave(s, 2, 1);
    test::Leave(s, 3, 2);
    // Only seat 1 is still active. The roles sit partly on seats that have left, so a
    // recalculation that went ahead would show up as a changed number.
    test::Roles(s, 2, 3, 1);
    test::ScriptedRandom noDraw{};
    GameHelper::ShiftRoles(s, noDraw);
    EXPECT_EQ(s.Attacker, 2);
    EXPECT_EQ(s.Defender, 3);
    EXPECT_EQ(s.SecondAttacker, 1);
}

TEST(TurnRoles, FirstAttackerHoldsTheLowestTrumpElseADrawnSeat) {
    // No roles are set on this state, which makes the coming shift the first one of the game: it
    // has to find an attacker instead of moving one on.
    GameState s = test::MakeState(4);
    s.TrumpSuit = CardSuit::suit_D;
    test::Hand(s, 1, {"AD", "6H"});
    test::Hand(s, 3, {"7D", "KD"});
    test::Hand(s, 4, {"9D"});
    s.Cards.Add(C("6D", kPositionDeck));  // not in a hand: not a candidate
    // Must run before ShiftRoles, which takes the first attacker from MinTrump. The hands hold AD,
    // 7D, KD and 9D as trumps, so 7D wins and its holder, seat 3, attacks; seat 4 defends and the
    // second attacker wraps round to seat 1.
    GameHelper::SetMinTrump(s);
    EXPECT_EQ(s.MinTrump.Id, Id("7D"));
    test::ScriptedRandom noDraw{};
    GameHelper::ShiftRoles(s, noDraw);
    EXPECT_EQ(s.Attacker, 3);
    EXPECT_EQ(s.Defender, 4);
    EXPECT_EQ(s.SecondAttacker, 1);

    GameState none = test::MakeState(4);
    none.TrumpSuit = CardSuit::suit_C;
    // The only card dealt is a heart while clubs are trumps, so no hand offers a candidate and
    // MinTrump stays a default CardValue.
    test::Hand(none, 1, {"6H"});
    GameHelper::SetMinTrump(none);
    EXPECT_EQ(none.MinTrump, CardValue{});
    // The scripted 4 is the seat drawn to attack. Defender and second attacker then follow by
    // wrapping round to 1 and 2, and the draw count shows that chance was asked exactly once.
    test::ScriptedRandom draw{4};
    GameHelper::ShiftRoles(none, draw);
    EXPECT_EQ(draw.draws, 1);
    EXPECT_EQ(none.Attacker, 4);
    EXPECT_EQ(none.Defender, 1);
    EXPECT_EQ(none.SecondAttacker, 2);
}

TEST(TurnRoles, TransferHandsTheDefenceOn) {
    GameState s = test::MakeState(4);
    // The transfer moves the roles as a beaten round does: seat 2, which handed the attack on,
    // becomes the attacker, and the second attacker moves from 3 to 4.
    test::Roles(s, 1, 2, 3);
    test::ScriptedRandom noDraw{};
    GameHelper::ShiftRoles(s, noDraw);  // as after a transfer: not grabbed
    EXPECT_EQ(s.Defender, 3);
    EXPECT_EQ(s.Attacker, 2);
    EXPECT_EQ(s.SecondAttacker, 4);
}

TEST(TurnRoles, PrevPositionAndLoser) {
    GameState s = test::MakeState(5);
    test::Leave(s, 5, 1);
    test::Leave(s, 4, 2);
    // Walking back from seat 1 wraps to 5, skips 5 and 4 because they have left, and stops at 3.
    EXPECT_EQ(GameHelper::FindPrevPosition(s, 1), 3);
    EXPECT_EQ(GameHelper::FindPrevPosition(s, 3), 2);
    EXPECT_EQ(GameHelper::ActivePlayersCount(s), 3);
    // Three seats are still active here and the answer is simply the first of them. The result
    // names the loser only once a single active seat remains, so check the count before relying on
    // it.
    EXPECT_EQ(GameHelper::FindZavik(s), 1);
    // With these three gone no seat is active. The backward walk from seat 2 finds nobody and has
    // to end after one full circle instead of running on for ever.
    test::Leave(s, 1, 3);
    test::Leave(s, 2, 4);
    test::Leave(s, 3, 5);
    EXPECT_EQ(GameHelper::FindZavik(s), -1);
    EXPECT_EQ(GameHelper::FindPrevPosition(s, 2), 2);  // everybody left: the last seat visited
}

// Who may lay a card: seats 1 to 4, attacker 1, defender 2, second attacker 3, every hand full.
TEST(TurnPermissions, AttackPerModeAndStepByStep) {
    struct Case {
        int mode;
        bool stepByStep;
        bool firstAttack;
        // The current attacker matters only in the step-by-step rows, where it is the one seat
        // allowed. The other rows leave it at 1 and still admit further seats when the mode does.
        int current;
        bool allowed[5];  // index = seat
    } cases[] = {
        {0, false, false, 1, {false, true, false, false, false}},
        {1, false, false, 1, {false, true, false, true, false}},
        {2, false, false, 1, {false, true, false, true, true}},
        {2, true, false, 4, {false, false, false, false, true}},
        {1, true, false, 3, {false, false, false, true, false}},
        {2, false, true, 1, {false, true, false, false, false}},  // first attack: the attacker only
        {7, false, false, 1, {false, true, true, true, true}},    // an unknown mode: every seat holding cards
    };
    for (const Case& c : cases) {
        GameState s = test::MakeState(4);
        test::Roles(s, 1, 2, 3, c.current);
        s.Podkidnoy = c.mode;
        s.StepByStep = c.stepByStep;
        s.FirstAttack = c.firstAttack;
        // Each seat gets a card so that a refusal in the table comes from the role, the mode or
        // the current attacker and not from an empty hand.
        test::Hand(s, 1, {"6H"});
        test::Hand(s, 2, {"6D"});
        test::Hand(s, 3, {"6C"});
        test::Hand(s, 4, {"6S"});
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(GameHelper::IsAttackAllowed(s, seat), c.allowed[seat])
                << "mode " << c.mode << " step " << c.stepByStep << " first " << c.firstAttack << " seat " << seat;
        // The same state outside the attack phase: the phase overrides the mode, so even the seats
        // this row has just allowed are refused.
        s.GamePhase = GamePhase::FillCards;
        for (int seat = 1; seat <= 4; ++seat) EXPECT_FALSE(GameHelper::IsAttackAllowed(s, seat));
    }
    // Holding no cards: the first attack, step-by-step play and mode 2 refuse; modes 0 and 1 do not look.
    GameState s = test::MakeState(4);
    test::Roles(s, 1, 2, 3);
    s.Podkidnoy = 0;
    EXPECT_TRUE(GameHelper::IsAttackAllowed(s, 1));
    s.FirstAttack = true;
    EXPECT_FALSE(GameHelper::IsAttackAllowed(s, 1));
    s.FirstAttack = false;
    s.Podkidnoy = 2;
    // Seat 4 may attack in mode 2 in the table above, so here its empty hand is what refuses it.
    EXPECT_FALSE(GameHelper::IsAttackAllowed(s, 4));
}

TEST(TurnPermissions, DefendTransferAndPass) {
    GameState s = test::MakeState(3);
    test::Roles(s, 1, 2, 3);
    s.Perevodnoy = true;
    test::Hand(s, 2, {"7D", "AS"});
    test::Hand(s, 3, {"6C", "8C"});
    test::Hand(s, 1, {"KD"});
    EXPECT_FALSE(GameHelper::IsDefendAllowed(s, 2));  // nothing to beat
    EXPECT_FALSE(GameHelper::IsPassAllowed(s));       // empty table
    test::Slot(s, "7H");
    EXPECT_TRUE(GameHelper::IsDefendAllowed(s, 2));
    // Seat 3 holds cards and a hit is uncovered, but covering belongs to the defender alone.
    EXPECT_FALSE(GameHelper::IsDefendAllowed(s, 3));
    EXPECT_FALSE(GameHelper::IsPassAllowed(s));  // a hit is uncovered
    // Transfer: seat 3 would defend and holds two cards against one uncovered hit.
    EXPECT_TRUE(GameHelper::IsPassingAllowed(s, 2));
    EXPECT_FALSE(GameHelper::IsPassingAllowed(s, 3));
    // The receiver must be able to answer the open hits plus the card transferred to it. Two cards
    // suffice for 1 + 1 but not for 2 + 1, so its hand has to be larger than the number of
    // uncovered hits.
    test::Slot(s, "7C");  // two uncovered against seat 3's two cards
    EXPECT_FALSE(GameHelper::IsPassingAllowed(s, 2));
    s.Perevodnoy = false;
    EXPECT_FALSE(GameHelper::IsPassingAllowed(s, 2));

    // With two active seats the attacker's hand decides.
    GameState two = test::MakeState(3);
    // With seat 3 gone, a transfer by seat 2 goes back to seat 1. Its two cards against one
    // uncovered hit leave just enough room.
    test::Leave(two, 3, 1);
    test::Roles(two, 1, 2, 0);
    two.Perevodnoy = true;
    test::Hand(two, 1, {"6H", "9H"});
    test::Hand(two, 2, {"7D"});
    test::Slot(two, "7H");
    EXPECT_TRUE(GameHelper::IsPassingAllowed(two, 2));
    // No transfer once any hit is covered.
    test::Slot(two, "8H", "AS");
    // One hit is still uncovered and seat 1 still holds two cards, so the hand limit would allow
    // the transfer; the covered slot alone forbids it.
    EXPECT_FALSE(GameHelper::IsPassingAllowed(two, 2));

    // Covered table: passes allowed; a grab allows them while hits are uncovered.
    GameState p = test::MakeState(2);
    test::Roles(p, 1, 2);
    test::Slot(p, "7H", "9H");
    EXPECT_TRUE(GameHelper::IsPassAllowed(p));
    test::Slot(p, "7D");
    EXPECT_FALSE(GameHelper::IsPassAllowed(p));
    p.CardsGrabbed = true;
    EXPECT_TRUE(GameHelper::IsPassAllowed(p));
    // A grab ends the defence: seat 2 is still the defender and 7D is still uncovered, yet it may
    // not cover any more.
    EXPECT_FALSE(GameHelper::IsDefendAllowed(p, 2));
}

TEST(TurnLimits, HitsPerRoundAndDefenderCards) {
    struct Case {
        bool firstDraw;
        int hits;
        int defenderCards;
        bool room;
    } cases[] = {
        {true, 4, 6, true},   {true, 5, 6, false},   // five hits in the first round
        {false, 5, 6, true},  {false, 6, 6, false},  // six later
        {false, 2, 2, false},                        // two cards against two uncovered hits
        {false, 2, 3, true},
    };
    // Two limits apply together: a cap on hits per round and the defender's hand against the
    // uncovered hits. Five hits against six cards shows the cap alone: there is no room while
    // FirstDraw is set and room once it is not. Two hits against two cards shows the hand limit
    // far below either cap.
    for (const Case& c : cases) {
        GameState s = test::MakeState(2);
        test::Roles(s, 1, 2);
        s.FirstDraw = c.firstDraw;
        const char* hits[] = {"6H", "7H", "8H", "9H", "10H", "JH"};
        for (int i = 0; i < c.hits; ++i) test::Slot(s, hits[i]);
        const char* defender[] = {"6D", "7D", "8D", "9D", "10D", "JD"};
        // Position 12 is the hand of seat 2, the defender: hands are numbered 10 plus the seat.
        for (int i = 0; i < c.defenderCards; ++i) s.Cards.Add(C(defender[i], 12));
        EXPECT_EQ(GameHelper::IsAvailableCardsSourcesExist(s), c.room)
            << "first " << c.firstDraw << " hits " << c.hits << " cards " << c.defenderCards;
        EXPECT_EQ(GameHelper::IsHitAllowed(s), c.room);
    }
    // An empty table always allows a hit.
    GameState empty = test::MakeState(2);
    test::Roles(empty, 1, 2);
    // The defender holds no cards in this state, so an opening hit is not measured against its
    // hand.
    EXPECT_TRUE(GameHelper::IsHitAllowed(empty));
}

TEST(TurnBookkeeping, ResetPassOnlyForAnotherRank) {
    GameState s = test::MakeState(3);
    test::Roles(s, 1, 2, 3);
    s.Pass = {1, 3};
    test::Slot(s, "7H", "7S");  // a trump seven covers a seven: only sevens on the table
    GameHelper::ResetPass(s, Id("7S"));
    EXPECT_EQ(s.Pass, (std::vector<int>{1, 3}));
    // The 9D already lies on the table when ResetPass runs, so its own rank must not count as
    // present. The other cards are all sevens; the nine opens new throw-ins, and seats that had
    // passed get another chance.
    test::Slot(s, "7D", "9D");
    GameHelper::ResetPass(s, Id("9D"));
    EXPECT_TRUE(s.Pass.empty());
}

TEST(TurnBookkeeping, FirstAttackEndsWhenTheAttackerPassesOrRunsOut) {
    GameState s = test::MakeState(2);
    test::Roles(s, 1, 2);
    s.FirstAttack = true;
    // A card in the attacker's hand keeps the first attack open, so the change further down is due
    // to the pass alone.
    test::Hand(s, 1, {"6H"});
    GameHelper::CheckFirstAttack(s);
    EXPECT_TRUE(s.FirstAttack);
    s.AddPass(1);
    // The second call for the same seat must not add an entry; a seat stands in the pass list at
    // most once.
    s.AddPass(1);
    EXPECT_EQ(s.Pass.size(), 1u);
    GameHelper::CheckFirstAttack(s);
    EXPECT_FALSE(s.FirstAttack);
}

TEST(TurnBookkeeping, CurrentAttackerRotation) {
    struct Case {
        int mode;
        int current;
        std::vector<int> emptyHands;
        std::vector<int> passed;
        int expected;
    } cases[] = {
        {2, 1, {}, {1}, 3},      // passes over the defender
        {2, 4, {}, {4}, 1},      // wraps round
        {2, 1, {3}, {1}, 4},     // passes over an empty hand
        {2, 1, {3, 4}, {1}, 1},  // nobody else: stays
        {2, 1, {}, {1, 3}, 3},   // a seat that has passed may still become current
        {1, 1, {}, {1}, 3},      // attacker -> second attacker
        {1, 3, {}, {3}, 1},      // and back
        {1, 1, {3}, {1}, 1},     // the second attacker holds nothing
        {0, 1, {}, {1}, 1},
    };
    // In mode 2 the search goes round the table from the current attacker. From seat 1 with seat 3
    // empty it skips defender 2 and empty 3 and stops at 4; from seat 4 it wraps to 1. Mode 1 only
    // swaps between attacker and second attacker, and mode 0 has nobody to swap with.
    for (const Case& c : cases) {
        GameState s = test::MakeState(4);
        test::Roles(s, 1, 2, 3, c.current);
        s.StepByStep = true;
        s.Podkidnoy = c.mode;
        for (int seat = 1; seat <= 4; ++seat) {
            bool empty = false;
            for (int e : c.emptyHands) empty |= e == seat;
            // The suit differs per seat so that the four sixes are four different cards.
            if (!empty) s.Cards.Add(C(seat == 1 ? "6H" : seat == 2 ? "6D" : seat == 3 ? "6C" : "6S", 10 + seat));
        }
        // Passes go in before the check, because it is the current attacker's pass that makes the
        // turn move on.
        for (int p : c.passed) s.AddPass(p);
        GameHelper::CheckCurrentAttacker(s);
        EXPECT_EQ(s.CurrentAttacker, c.expected) << "mode " << c.mode << " from " << c.current;
    }
    // Outside step-by-step play nothing rotates.
    GameState s = test::MakeState(4);
    test::Roles(s, 1, 2, 3, 1);
    s.Podkidnoy = 2;
    s.AddPass(1);
    GameHelper::CheckCurrentAttacker(s);
    EXPECT_EQ(s.CurrentAttacker, 1);
}

TEST(TurnTimer, OwnerAndRestartPerCommand) {
    struct Case {
        Command command;
        TimerFor before;
        bool grabbed;
        bool uncoveredLeft;
        bool stepByStep;
        TimerFor after;
        bool restarted;
    } cases[] = {
        {Command::start_attack, TimerFor::none, false, false, false, TimerFor::attack, true},
        {Command::hit, TimerFor::attack, false, true, false, TimerFor::defend, true},
        {Command::hit, TimerFor::defend, false, true, false, TimerFor::defend, false},
        {Command::hit, TimerFor::attack, true, true, false, TimerFor::attack, false},
        {Command::passing, TimerFor::defend, false, true, false, TimerFor::defend, true},
        {Command::cover, TimerFor::defend, false, true, false, TimerFor::defend, false},
        {Command::cover, TimerFor::defend, false, false, false, TimerFor::attack, true},
        {Command::cover, TimerFor::attack, false, false, false, TimerFor::defend, false},
        {Command::pass, TimerFor::defend, false, false, false, TimerFor::attack, false},
        {Command::pass, TimerFor::attack, false, false, true, TimerFor::attack, true},
        {Command::grab, TimerFor::defend, true, true, false, TimerFor::attack, true},
        {Command::grab, TimerFor::attack, true, true, false, TimerFor::attack, false},
        {Command::fill, TimerFor::defend, false, false, false, TimerFor::defend, false},
    };
    // A hit hands the clock to the defender and restarts it, but further hits do not give the
    // defender fresh time. A cover that leaves a hit open keeps the defender's clock running; the
    // last cover passes it to the attackers with a new start. After a grab, more hits leave the
    // attackers' clock alone. In step-by-step play a pass restarts it for the next attacker.
    for (const Case& c : cases) {
        GameState s = test::MakeState(2);
        test::Roles(s, 1, 2);
        s.GameTimerFor = c.before;
        s.CardsGrabbed = c.grabbed;
        s.StepByStep = c.stepByStep;
        // The old start is 1 and the time handed to UpdateTurnTimer is 42, so the stored value
        // tells whether the clock was restarted or left running.
        s.GameTimerStartedAt = 1;
        if (c.uncoveredLeft)
            test::Slot(s, "7H");
        else
            test::Slot(s, "7H", "8H");
        GameHelper::UpdateTurnTimer(s, c.command, 42);
        EXPECT_EQ(s.GameTimerFor, c.after) << CommandName(c.command);
        EXPECT_EQ(s.GameTimerStartedAt, c.restarted ? 42 : 1) << CommandName(c.command);
    }
    GameState idle = test::MakeState(2);
    // In the table start_attack sets and starts the attackers' clock; outside the attack phase the
    // same command has to leave the owner at none.
    idle.GamePhase = GamePhase::FillCards;
    GameHelper::UpdateTurnTimer(idle, Command::start_attack, 42);
    EXPECT_EQ(idle.GameTimerFor, TimerFor::none);
}

// A round of four seats, attacker 1, defender 2, second attacker 3, mode 1.
struct RoundCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> slots;
    std::vector<int> passed;
    bool grabbed;
    // Number of cards dealt to seat 2. It must not exceed five, the length of the name list the
    // test deals from.
    int defenderCards;
    bool attackersEmpty;
    bool deck;
    bool over;
};

TEST(TurnRoundEnd, CheckCardsOut) {
    const RoundCase cases[] = {
        {"defender holds nothing", {{"7H", "8H"}}, {}, false, 0, false, true, true},
        {"empty table", {}, {}, false, 3, false, true, false},
        {"attackers passed, all covered", {{"7H", "8H"}}, {1, 3}, false, 3, false, true, true},
        {"attackers passed, a hit uncovered", {{"7H", "8H"}, {"7D", ""}}, {1, 3}, false, 3, false, true, false},
        {"attackers passed, grabbed", {{"7D", ""}}, {1, 3}, true, 3, false, true, true},
        {"one attacker still in", {{"7H", "8H"}}, {1}, false, 3, false, true, false},
        {"grabbed, room for more", {{"7D", ""}}, {}, true, 3, false, true, false},
        {"grabbed, defender's cards used up", {{"7D", ""}}, {}, true, 1, false, true, true},
        {"covered, no room", {{"7H", "8H"}}, {}, false, 1, false, true, false},
        {"covered, defender out of cards for more", {{"7H", "8H"}, {"9H", "10H"}}, {}, false, 0, false, true, true},
        {"only the defender holds cards, deck or not", {{"7D", ""}}, {}, false, 3, true, true, true},
        {"only the defender holds cards, no deck", {{"7D", ""}}, {}, false, 3, true, false, true},
        {"four queens beaten by four aces",
         {{"QH", "AH"}, {"QD", "AD"}, {"QC", "AC"}, {"QS", "AS"}},
         {},
         false,
         3,
         false,
         true,
         true},
        {"four uncovered sixes, grabbed",
         {{"6H", ""}, {"6D", ""}, {"6C", ""}, {"6S", ""}},
         {},
         true,
         5,
         false,
         true,
         true},
        {"four uncovered sixes, not grabbed",
         {{"6H", ""}, {"6D", ""}, {"6C", ""}, {"6S", ""}},
         {},
         false,
         5,
         false,
         true,
         false},
    };
    // Rows with the same table differ in one condition. One uncovered hit after a grab ends the
    // round if the defender holds 1 card, but not if it holds 3. Four sixes against 5 cards still
    // leave room by count, yet no fifth six exists, so a grab ends the round; without a grab the
    // defender may still cover, so it goes on.
    for (const RoundCase& c : cases) {
        GameState s = test::MakeState(4);
        test::Roles(s, 1, 2, 3);
        s.Podkidnoy = 1;
        for (const auto& [hit, cover] : c.slots) test::Slot(s, hit, cover ? cover : "");
        for (int p : c.passed) s.AddPass(p);
        s.CardsGrabbed = c.grabbed;
        const char* defender[] = {"2D", "3D", "4D", "5D", "2C"};
        for (int i = 0; i < c.defenderCards; ++i) s.Cards.Add(C(defender[i], 12));
        if (!c.attackersEmpty) {
            // No row has a two or a three on its table, so these cards could never be thrown in.
            // Rows such as "one attacker still in" stay open all the same: the check does not look
            // for a matching rank in the attackers' hands.
            test::Hand(s, 1, {"2H"});
            test::Hand(s, 3, {"3H"});
        }
        if (c.deck) test::Deck(s, 2);
        EXPECT_EQ(GameHelper::CheckCardsOut(s), c.over) << c.name;
    }
}

TEST(TurnRoundEnd, AttackersDonePerMode) {
    GameState s = test::MakeState(4);
    test::Roles(s, 1, 2, 3);
    test::Hand(s, 1, {"6H"});
    test::Hand(s, 3, {"6C"});
    test::Hand(s, 4, {"6S"});
    // Passes pile up through the test while the mode widens the circle that must be done: seat 1
    // in mode 0, seats 1 and 3 in mode 1, and seat 4 as well in mode 2.
    s.AddPass(1);
    s.Podkidnoy = 0;
    EXPECT_TRUE(GameHelper::CheckPassOrEmptyHand(s));
    s.Podkidnoy = 1;
    EXPECT_FALSE(GameHelper::CheckPassOrEmptyHand(s));
    s.AddPass(3);
    EXPECT_TRUE(GameHelper::CheckPassOrEmptyHand(s));
    s.Podkidnoy = 2;
    EXPECT_FALSE(GameHelper::CheckPassOrEmptyHand(s));  // seat 4 still holds cards
    s.AddPass(4);
    EXPECT_TRUE(GameHelper::CheckPassOrEmptyHand(s));
    // Seats 1, 3 and 4 have all passed by now, so this refusal comes from the unknown mode alone.
    s.Podkidnoy = 3;
    EXPECT_FALSE(GameHelper::CheckPassOrEmptyHand(s));
}

// Plays the empty-hand numbering and the leaving of one round: `emptied` in the order the hands
// ran empty, then the refill hands cards to `refilled`.
TEST(TurnPlaces, ConsecutiveInTheOrderHandsRanEmpty) {
    // Five seats, three had left; seats 2 and 4 empty their hands with an empty deck, 4 first.
    GameState s = test::MakeState(5);
    test::Leave(s, 1, 1);
    test::Leave(s, 3, 2);
    test::Leave(s, 5, 3);
    // Starts the numbering of the round; the CheckForEmptyHand calls after it then number the
    // seats in the order they are made.
    GameHelper::ResetEmptyHandOrder(s);
    GameHelper::CheckForEmptyHand(s, 4);
    GameHelper::CheckForEmptyHand(s, 2);
    GameHelper::CheckForEmptyHand(s, 4);  // numbered once
    EXPECT_EQ(s.PositionPlayer.Get(4).EmptyHandOrder, 1);
    EXPECT_EQ(s.PositionPlayer.Get(2).EmptyHandOrder, 2);
    // The list comes back in seat order, but places follow the emptying order. Three places are
    // taken, so seat 4 with number 1 gets 3 + 1 = 4 and seat 2 with number 2 gets 5.
    EXPECT_EQ(GameHelper::CheckAllForWin(s), (std::vector<int>{2, 4}));
    EXPECT_EQ(s.Podium.Get(4).Place, 4);
    EXPECT_EQ(s.Podium.Get(2).Place, 5);
    EXPECT_TRUE(GameHelper::CheckForGameDone(s));
    EXPECT_TRUE(s.GameDone);
    // The last two seats left together, so the game is done without a loser.
    EXPECT_EQ(GameHelper::FindZavik(s), -1);
}

TEST(TurnPlaces, ASeatRefilledAfterRunningEmptyLeavesNoGap) {
    // Four seats. Seat 1 runs empty first, seat 3 second; the refill gives seat 1 the last
    // cards, so only seat 3 leaves: it takes place 1, not 2.
    GameState s = test::MakeState(4);
    test::Roles(s, 1, 2, 3);
    test::Hand(s, 2, {"6H", "7H"});
    test::Hand(s, 4, {"6D"});
    GameHelper::ResetEmptyHandOrder(s);
    GameHelper::CheckForEmptyHand(s, 1);
    GameHelper::CheckForEmptyHand(s, 3);
    // The deck holds this single card. The refill begins with the attacker, so seat 1 takes it and
    // seat 3 stays empty.
    s.Cards.Add(C("AS", kPositionDeck));
    DeckHelper::FillHands(s);  // seat 1 first
    EXPECT_EQ(s.Cards.HandCount(1), 1);
    EXPECT_EQ(GameHelper::CheckAllForWin(s), (std::vector<int>{3}));
    EXPECT_EQ(s.Podium.Get(3).Place, 1);

    // Next round: seat 1 empties again and receives a fresh number; seat 4 after it.
    GameHelper::ResetEmptyHandOrder(s);
    DeckHelper::HitCard(s, Id("AS"));
    GameHelper::CheckForEmptyHand(s, 1);
    DeckHelper::HitCard(s, Id("6D"));
    GameHelper::CheckForEmptyHand(s, 4);
    EXPECT_EQ(s.PositionPlayer.Get(1).EmptyHandOrder, 1);
    DeckHelper::TableToMuck(s);
    // Seat 3 already holds place 1, so numbers 1 and 2 of this round become places 2 and 3. Seat 2
    // still has 6H and 7H and is the one seat left, hence the loser.
    EXPECT_EQ(GameHelper::CheckAllForWin(s), (std::vector<int>{1, 4}));
    EXPECT_EQ(s.Podium.Get(1).Place, 2);
    EXPECT_EQ(s.Podium.Get(4).Place, 3);
    EXPECT_TRUE(GameHelper::CheckForGameDone(s));
    EXPECT_EQ(GameHelper::FindZavik(s), 2);
}

TEST(TurnPlaces, NobodyLeavesWhileTheDeckHoldsCards) {
    GameState s = test::MakeState(3);
    GameHelper::ResetEmptyHandOrder(s);
    GameHelper::CheckForEmptyHand(s, 2);
    // Seat 2 is empty and numbered, so it would leave; a single card in the deck is enough to keep
    // it in the game.
    test::Deck(s, 1);
    EXPECT_TRUE(GameHelper::CheckAllForWin(s).empty());
    EXPECT_TRUE(s.Podium.empty());
    // A seat never numbered (its hand did not run empty this round) does not leave either.
    GameState t = test::MakeState(3);
    // Hands and deck are both empty here, so the missing number is all that keeps these seats from
    // leaving.
    GameHelper::ResetEmptyHandOrder(t);
    EXPECT_TRUE(GameHelper::CheckAllForWin(t).empty());
}

TEST(TurnPlaces, ZavikFoundLooksOnlyAtHands) {
    GameState s = test::MakeState(3);
    EXPECT_TRUE(GameHelper::IsZavikFound(s));  // no hand holds a card
    test::Hand(s, 2, {"6H", "7H"});
    test::Deck(s, 5);
    EXPECT_TRUE(GameHelper::IsZavikFound(s));  // the deck takes no part
    // The answer is true while at most one hand holds cards; this second hand turns it to false.
    test::Hand(s, 3, {"8H"});
    EXPECT_FALSE(GameHelper::IsZavikFound(s));
}

TEST(TurnSeats, ARoomSizeFromAMessageBeyondAnyTableIsWalkedAsTheMostSeats) {
    // A state rebuilt from a message that claims two billion seats answers at once.
    GameState s = test::MakeState(4);
    // Only the claimed size changes; players exist for seats 1 to 4. Loops over seats must stop at
    // kMaxSeats, or each call below would walk two billion seats.
    s.RoomSize = 2000000000;
    test::Roles(s, 1, 2, 3);
    s.Podkidnoy = 2;
    test::Hand(s, 1, {"6H"});
    test::Hand(s, 3, {"6C"});
    test::Slot(s, "7H", "8H");
    test::ScriptedRandom noDraw{};
    GameHelper::ShiftRoles(s, noDraw);
    EXPECT_EQ(s.Defender, 3);
    EXPECT_EQ(s.Attacker, 2);
    // Mode 2 waits for every attacker: after the shift seat 1 still holds 6H and has not passed.
    EXPECT_FALSE(GameHelper::CheckPassOrEmptyHand(s));
    EXPECT_EQ(GameHelper::FindZavik(s), 1);
    GameHelper::ResetEmptyHandOrder(s);
    EXPECT_TRUE(GameHelper::CheckAllForWin(s).size() <= static_cast<std::size_t>(GameHelper::kMaxSeats));
    DeckHelper::FillHands(s);
    // Size zero is the other extreme. The calls that follow carry no expectation; what counts is
    // that they return although there is no seat to step to.
    s.RoomSize = 0;
    DeckHelper::FillHands(s);  // no seat to walk round: only the attacker's hand
    GameHelper::ShiftRoles(s, noDraw);
}

}  // namespace
}  // namespace zavik
