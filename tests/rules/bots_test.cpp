// The two bots' decisions on small hand-made tables: what each lays, covers, transfers, grabs
// or skips, and how the simple bot's random choice is weighted.

#include "rules/engine_fixtures.h"

#include "rules/RandomBot.h"
#include "rules/StupidRandomBot.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using namespace zavik::testing;
using R = CardRank;
using S = CardSuit;

BotAction Act(GameAction a, CardRank r = R::rank_I, CardSuit s = S::suit_I, int slot = 0) {
    return BotAction(a, r == R::rank_I ? std::string() : IdOf(r, s), slot);
}

TEST(RandomBot, LeadsWithTheFirstCardOfItsHandInListOrderEvenItsBestTrump) {
    GameState state = MakeState({}, {InHand(2, R::rank_6, S::suit_S), InHand(1, R::rank_A, S::suit_H),
                                     InHand(1, R::rank_6, S::suit_C), InHand(2, R::rank_7, S::suit_S)});
    RandomBot bot;
    EXPECT_EQ(bot.Attack(state, 1), Act(GameAction::Hit, R::rank_A, S::suit_H));
}

TEST(RandomBot, DefenceTable) {
    struct Case {
        const char* name;
        bool perevodnoy;
        bool grabbed;
        std::vector<CardValue> cards;
        BotAction expected;
    };
    const CardValue sevenS = Hit(1, R::rank_7, S::suit_S);
    const std::vector<Case> cases = {
        // Allowed to transfer with a seven in hand: it transfers although it could cover.
        {"transfers",
         true,
         false,
         {sevenS, InHand(2, R::rank_9, S::suit_S), InHand(2, R::rank_7, S::suit_D), InHand(3, R::rank_6, S::suit_D),
          InHand(3, R::rank_8, S::suit_D)},
         Act(GameAction::Passing, R::rank_7, S::suit_D)},
        // Without the transfer variant: the first hand card that beats the hit.
        {"covers with the first card that beats",
         false,
         false,
         {sevenS, InHand(2, R::rank_6, S::suit_S), InHand(2, R::rank_7, S::suit_D), InHand(2, R::rank_9, S::suit_S),
          InHand(2, R::rank_6, S::suit_H)},
         Act(GameAction::Cover, R::rank_9, S::suit_S, 1)},
        {"grabs when nothing beats",
         false,
         false,
         {sevenS, InHand(2, R::rank_6, S::suit_S), InHand(2, R::rank_A, S::suit_D)},
         Act(GameAction::Grab)},
        {"skips once it has grabbed", false, true, {sevenS, InHand(2, R::rank_9, S::suit_S)}, Act(GameAction::Skip)},
        {"skips with nothing uncovered",
         false,
         false,
         {Hit(1, R::rank_7, S::suit_S, IdOf(R::rank_8, S::suit_S)),
          CardValue(IdOf(R::rank_8, S::suit_S), R::rank_8, S::suit_S, kPositionTable, 1, IdOf(R::rank_7, S::suit_S),
                    "0"),
          InHand(2, R::rank_9, S::suit_S)},
         Act(GameAction::Skip)},
    };
    for (const Case& c : cases) {
        StateSetup setup;
        setup.perevodnoy = c.perevodnoy;
        GameState state = MakeState(setup, c.cards);
        state.CardsGrabbed = c.grabbed;
        RandomBot bot;
        EXPECT_EQ(bot.Defend(state), c.expected) << c.name;
    }
}

TEST(RandomBot, AttackThrowsInAMatchingRankElsePassesElseSkips) {
    const CardValue hit = Hit(1, R::rank_7, S::suit_S, IdOf(R::rank_8, S::suit_S));
    const CardValue cover = CoverOf(hit, R::rank_8, S::suit_S);
    // Matching the cover's rank is enough.
    GameState covered = MakeState({}, {hit, cover, InHand(1, R::rank_K, S::suit_D), InHand(1, R::rank_8, S::suit_C),
                                       InHand(2, R::rank_6, S::suit_D), InHand(2, R::rank_9, S::suit_D)});
    RandomBot bot;
    EXPECT_EQ(bot.Attack(covered, 1), Act(GameAction::Hit, R::rank_8, S::suit_C));

    GameState nothingFits =
        MakeState({}, {hit, cover, InHand(1, R::rank_K, S::suit_D), InHand(2, R::rank_6, S::suit_D)});
    EXPECT_EQ(bot.Attack(nothingFits, 1), Act(GameAction::Pass));
    nothingFits.AddPass(1);
    EXPECT_EQ(bot.Attack(nothingFits, 1), Act(GameAction::Skip));

    // An uncovered hit forbids the pass: neither hit nor pass, so skip and wait.
    GameState uncovered = MakeState({}, {Hit(1, R::rank_7, S::suit_S), InHand(1, R::rank_K, S::suit_D),
                                         InHand(2, R::rank_6, S::suit_D), InHand(2, R::rank_9, S::suit_D)});
    EXPECT_EQ(bot.Attack(uncovered, 1), Act(GameAction::Skip));
    GameState emptyHand = MakeState({}, {Hit(1, R::rank_7, S::suit_S), InHand(2, R::rank_9, S::suit_D)});
    EXPECT_EQ(bot.Attack(emptyHand, 1), Act(GameAction::Skip));
}

TEST(Bots, LedToAPositionTheyLedFromBeforeBothBotsLeadTheNextCardOfTheirHand) {
    // An end game: seat 1 leads on an empty table, the deck is empty. Plain suits, trumps hearts;
    // list order J, 6, Q of spades, so weakest first is 6, J, Q.
    const GameState state = MakeState(
        {}, {InHand(1, R::rank_J, S::suit_S), InHand(2, R::rank_7, S::suit_D), InHand(1, R::rank_6, S::suit_S),
             InHand(1, R::rank_Q, S::suit_S), InHand(3, R::rank_8, S::suit_D)});
    const BotAction jack = Act(GameAction::Hit, R::rank_J, S::suit_S);
    const BotAction six = Act(GameAction::Hit, R::rank_6, S::suit_S);
    const BotAction queen = Act(GameAction::Hit, R::rank_Q, S::suit_S);
    ScriptedRandom random({0});
    RandomBot plain;
    StupidRandomBot simple(random);
    struct Case {
        const char* name;
        IZavikBot& bot;
        std::vector<BotAction> leads;  // the first time and every time after, in turn
    };
    const Case cases[] = {
        {"plain: list order", plain, {jack, six, queen, jack}},
        {"simple: its draw, then weakest first from the second card", simple, {six, jack, queen, six}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.leads.size(); ++i)
            EXPECT_EQ(c.bot.Attack(state, 1), c.leads[i]) << c.name << " " << i;

        // Another position (other roles round the same cards) is a first lead, and so is any
        // position once a round has ended beaten.
        GameState otherRoles = state;
        otherRoles.Defender = 3;
        otherRoles.SecondAttacker = 2;
        EXPECT_EQ(c.bot.Attack(otherRoles, 1), c.leads[0]) << c.name;
        GameState beaten = state;
        beaten.Cards.Add(CardValue(IdOf(R::rank_9, S::suit_C), R::rank_9, S::suit_C, kPositionMuck));
        EXPECT_EQ(c.bot.Attack(beaten, 1), c.leads[0]) << c.name;
        EXPECT_EQ(c.bot.Attack(beaten, 1), c.leads[1]) << c.name;
        EXPECT_EQ(c.bot.Attack(state, 1), c.leads[0]) << c.name << ": forgotten after the beaten round";

        // The first round of a match is always a first lead.
        GameState firstRound = state;
        firstRound.FirstDraw = true;
        EXPECT_EQ(c.bot.Attack(firstRound, 1), c.leads[0]) << c.name;
        EXPECT_EQ(c.bot.Attack(firstRound, 1), c.leads[0]) << c.name;
    }
}

TEST(StupidRandomBot, DefendsOnlyWhenItCanBeatEveryUncoveredHit) {
    struct Case {
        const char* name;
        std::vector<CardValue> hand;
        BotAction expected;
    };
    // Trumps hearts; two uncovered sevens on the table.
    const std::vector<Case> cases = {
        {"one trump cannot cover two hits", {InHand(2, R::rank_10, S::suit_H)}, Act(GameAction::Grab)},
        {"a seven in hand but the club seven cannot be beaten: no transfer, grab",
         {InHand(2, R::rank_7, S::suit_D), InHand(2, R::rank_8, S::suit_S)},
         Act(GameAction::Grab)},
        {"every hit beaten by a card of its own: transfer with the seven",
         {InHand(2, R::rank_8, S::suit_S), InHand(2, R::rank_7, S::suit_D), InHand(2, R::rank_8, S::suit_C)},
         Act(GameAction::Passing, R::rank_7, S::suit_D)},
    };
    for (const Case& c : cases) {
        StateSetup setup;
        setup.perevodnoy = true;
        std::vector<CardValue> cards = {Hit(1, R::rank_7, S::suit_S), Hit(2, R::rank_7, S::suit_C),
                                        InHand(3, R::rank_6, S::suit_D), InHand(3, R::rank_9, S::suit_D),
                                        InHand(3, R::rank_10, S::suit_D)};
        cards.insert(cards.end(), c.hand.begin(), c.hand.end());
        GameState state = MakeState(setup, cards);
        ScriptedRandom random({0});
        StupidRandomBot bot(random);
        EXPECT_EQ(bot.Defend(state), c.expected) << c.name;
    }
}

TEST(StupidRandomBot, CoversTheWeakestHitWithACandidateFromItsOptions) {
    // Trumps hearts, 36 cards. Uncovered: 9 of spades (slot 1) and 6 of clubs (slot 2); the
    // weakest hit is the 6 of clubs. Candidates beating it, weakest first: 7 of clubs (weight 0),
    // 9 of hearts (trump, weight 2). The 9 of hearts pairs with the 9 on the table; the 7 of clubs
    // is the weakest of weight 0 or 1 in hand, and the weakest candidate.
    GameState state = MakeState(
        {}, {Hit(1, R::rank_9, S::suit_S), Hit(2, R::rank_6, S::suit_C), InHand(2, R::rank_9, S::suit_H),
             InHand(2, R::rank_7, S::suit_C), InHand(2, R::rank_10, S::suit_S), InHand(3, R::rank_6, S::suit_D),
             InHand(3, R::rank_8, S::suit_D), InHand(3, R::rank_J, S::suit_D)});
    const BotAction expected[] = {Act(GameAction::Cover, R::rank_9, S::suit_H, 2),
                                  Act(GameAction::Cover, R::rank_7, S::suit_C, 2),
                                  Act(GameAction::Cover, R::rank_7, S::suit_C, 2)};
    for (int draw = 0; draw < 3; ++draw) {
        ScriptedRandom random({draw});
        StupidRandomBot bot(random);
        EXPECT_EQ(bot.Defend(state), expected[draw]) << "draw " << draw;
    }
}

TEST(StupidRandomBot, OnAnEmptyTableTheWeakPlainCardIsTwiceAsLikely) {
    // 36 cards, trumps hearts: the 6 of clubs weighs 0 and is the weakest, the plain queen weighs 1.
    GameState state = MakeState(
        {}, {InHand(1, R::rank_Q, S::suit_D), InHand(1, R::rank_6, S::suit_C), InHand(2, R::rank_7, S::suit_S)});
    const BotAction six = Act(GameAction::Hit, R::rank_6, S::suit_C);
    const BotAction queen = Act(GameAction::Hit, R::rank_Q, S::suit_D);
    const BotAction expected[] = {six, queen, six};
    for (int draw = 0; draw < 3; ++draw) {
        ScriptedRandom random({draw});
        StupidRandomBot bot(random);
        EXPECT_EQ(bot.Attack(state, 1), expected[draw]) << "draw " << draw;
    }
}

TEST(StupidRandomBot, ThrowsInStrongCardsOnlyRightAfterTheDefender) {
    // Trumps hearts. The table holds the queen of spades covered by the king of spades. Each
    // attacker holds the king of hearts (weight 3) and the queen of hearts (weight 2): only the
    // seat right after the defender throws in the queen; the seat before it passes; nobody
    // throws in the king.
    const CardValue hit = Hit(1, R::rank_Q, S::suit_S, IdOf(R::rank_K, S::suit_S));
    const CardValue cover = CoverOf(hit, R::rank_K, S::suit_S);
    struct Case {
        int seat;
        BotAction expected;
    };
    const Case cases[] = {{3, Act(GameAction::Hit, R::rank_Q, S::suit_H)}, {1, Act(GameAction::Pass)}};
    for (const Case& c : cases) {
        GameState state = MakeState(
            {}, {hit, cover, InHand(c.seat, R::rank_K, S::suit_H), InHand(c.seat, R::rank_Q, S::suit_H),
                 InHand(2, R::rank_6, S::suit_D), InHand(2, R::rank_7, S::suit_D), InHand(2, R::rank_8, S::suit_D)});
        for (int draw = 0; draw < 3; ++draw) {
            ScriptedRandom random({draw});
            StupidRandomBot bot(random);
            EXPECT_EQ(bot.Attack(state, c.seat), c.expected) << "seat " << c.seat << " draw " << draw;
        }
    }
}

}  // namespace
}  // namespace zavik
