// The offline match engine on a virtual clock: the message sequence of a match and the delay of
// every timed step, the main player's moves answered within the call, late delivery, a new
// game at the same table, termination, and the bot scheduling.

#include "rules/engine_fixtures.h"

#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/ICardIdScheme.h"
#include "rules/IChatItemSource.h"
#include "rules/RandomBot.h"
#include "rules/SinglePlayerGame.h"
#include "rules/SinglePlayerServer.h"

#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace zavik {
namespace {

using namespace zavik::testing;

// One offline match: seat 1 the main player (or, with allBots, a bot too), the other seats bots.
struct Match {
    // BuildState gives the bot to the other seats, and allBots then rewrites seat 1 so that the
    // match runs with no calls from outside. The bot is built from the same random source as the
    // game, so one seed fixes both the deal and the play.
    Match(uint64_t seed, int seats, bool allBots, BotLevel level = BotLevel::Random, double botReal = 1.2,
          int podkidnoy = 1, bool stepByStep = true)
        : random(seed, botReal), game(scheduler, random), sink(scheduler) {
        bot = SinglePlayerServer::CreateBot(level, random);
        SinglePlayerRules rules;
        rules.RoomSize = seats;
        rules.DeckSize = 36;
        rules.Podkidnoy = podkidnoy;
        rules.StepByStep = stepByStep;
        state = SinglePlayerServer::BuildState(rules, bot.get(), {}, nullptr);
        if (allBots) {
            PlayerData p = state.PositionPlayer.Get(1);
            p.ControlledByBot = true;
            p.Bot = bot.get();
            state.PositionPlayer.Set(1, p);
        }
    }

    void Start(IMatchMessageSink* to) { game.Init(state, to); }
    void Start() { Start(&sink); }

    // Runs timed steps until a message of that kind has arrived (or nothing is left).
    bool RunUntil(Command command, std::size_t maxSteps = 100000) {
        // Messages already received do not count, so a second call for the same command waits for
        // a new one. The scan comes before RunNext, so messages sent since the call began are
        // found before the clock moves again. It reads this Match's own sink and finds nothing if
        // the match was started with another.
        const std::size_t from = sink.got.size();
        for (std::size_t i = 0; i < maxSteps; ++i) {
            for (std::size_t k = from; k < sink.got.size(); ++k)
                if (sink.got[k].message.Command == command) return true;
            if (!scheduler.RunNext()) return false;
        }
        return false;
    }

    // Searches from the newest message back and gives null if there is none. The pointer leads
    // into the got vector, so it must not be kept across further steps, which may append and move
    // the elements.
    const Delivered* Last(Command command) const {
        for (auto it = sink.got.rbegin(); it != sink.got.rend(); ++it)
            if (it->message.Command == command) return &*it;
        return nullptr;
    }

    // The order of these members matters: game is built from scheduler and random, and sink from
    // scheduler, so those two must be declared first. They are also destroyed last, after the
    // objects that refer to them.
    VirtualClockScheduler scheduler;
    FixedRealRandom random;
    SinglePlayerGame game;
    std::unique_ptr<IZavikBot> bot;
    RecordingSink sink;
    GameState state;
};

// Virtual times are sums of decimal fractions such as 0.1 and 0.05, which doubles cannot hold
// exactly, so delays are compared with a small tolerance.
bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

// Two matches played by different bot objects: equal but for the seats' bot pointers.
CommandDTO WithoutBots(CommandDTO m) {
    // The message was taken by value, so clearing the pointers here leaves the recorded one
    // untouched.
    for (auto& [seat, p] : m.PositionPlayer) p.Bot = nullptr;
    return m;
}
GameState WithoutBots(GameState s) {
    for (auto& [seat, p] : s.PositionPlayer) p.Bot = nullptr;
    return s;
}

TEST(OfflineEngine, DealsAtFiveSecondsAndStartsTheFirstAttackAfterTheDealDelay) {
    struct Case {
        int seats;
        double withTrumpInHand;  // seats x 6 x 0.1 + 2.65 + 1.2
        double withoutTrump;     // seats x 6 x 0.1 + 3.05 + 0.9
    };
    // With two seats twelve cards are dealt, 12 x 0.1 = 1.2 s, so the attack starts 5.05 s after
    // the deal with a trump in hand and 5.15 s without. With six seats it is 36 cards, 3.6 s, and
    // so 7.45 or 7.55 s.
    for (const Case c : {Case{2, 1.2 + 3.85, 1.2 + 3.95}, Case{6, 3.6 + 3.85, 3.6 + 3.95}}) {
        int withTrump = 0, without = 0;
        // Many seeds are needed because the two-seat case must meet both outcomes, and a deal with
        // no trump in either hand is the rarer one. The counters below fail the test if one of
        // them never came up.
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            Match m(seed, c.seats, true);
            m.Start();
            ASSERT_TRUE(m.RunUntil(Command::start_attack)) << c.seats << " seats, seed " << seed;
            ASSERT_GE(m.sink.got.size(), 2u);
            const Delivered& deal = m.sink.got[0];
            const Delivered& start = m.sink.got[1];
            ASSERT_EQ(deal.message.Command, Command::draw_ready);
            ASSERT_EQ(start.message.Command, Command::start_attack);
            EXPECT_TRUE(Near(deal.time, 5.0));
            const CardValue& minTrump = deal.message.MinTrump;
            // A hand position is the base plus the seat, so a lowest trump at base + 2 means that
            // seat 2 holds it and must be the first attacker. A position not above the base means
            // that no hand holds a trump.
            if (minTrump.Position > kPositionHandBase) {
                ++withTrump;
                EXPECT_TRUE(Near(start.time - deal.time, c.withTrumpInHand)) << "seed " << seed;
                EXPECT_EQ(start.message.Attacker, minTrump.Position - kPositionHandBase) << "seed " << seed;
                EXPECT_EQ(minTrump.Suit, m.game.State.TrumpSuit);
            } else {
                ++without;
                EXPECT_TRUE(Near(start.time - deal.time, c.withoutTrump)) << "seed " << seed;
            }
        }
        EXPECT_GT(withTrump, 0);
        if (c.seats == 6)
            EXPECT_EQ(without, 0) << "with six seats all 36 cards are dealt";
        else
            EXPECT_GT(without, 0) << "some two-seat deal leaves every trump out of the hands";
    }
}

TEST(OfflineEngine, BotMovesRoundEndsAndRefillsFollowTheirDelays) {
    struct Case {
        double timeScale;
        double botDelay;  // 1.2 x ts at full speed (the bots' real draw is fixed at 1.2), 0.2 x ts sped up
        double roundEnd;  // 2.5 x ts, or 1 x ts sped up
    };
    // Sped up to 0.25, the bot delay is 0.2 x 0.25 = 0.05 s and the round end 1 x 0.25 = 0.25 s.
    // The sped-up case uses smaller factors as well as the smaller scale, so the values are not a
    // quarter of the first case.
    for (const Case c : {Case{1.0, 1.2, 2.5}, Case{0.25, 0.05, 0.25}}) {
        for (int seats : {2, 4, 6}) {
            Match m(7, seats, true);
            m.Start();
            m.game.SetTimeScale(c.timeScale);  // after Init has set the deal at 5 s: every later step is scaled
            ASSERT_TRUE(m.RunUntil(Command::game_done)) << seats << " seats";
            const auto& got = m.sink.got;
            int moves = 0, refills = 0;
            // Starts at the second message because each check measures the gap to the one before.
            // The deal itself has no predecessor.
            for (std::size_t i = 1; i < got.size(); ++i) {
                const CommandDTO& msg = got[i].message;
                const CommandDTO& prev = got[i - 1].message;
                const double gap = got[i].time - got[i - 1].time;
                EXPECT_EQ(msg.GameId, "game_id");
                if (IsMove(msg.Command)) {
                    ++moves;
                    // A bot step may pass without a message, so the gap may be several bot delays:
                    // 2.4 s at full speed gives k = 2. The lower bound rejects k = 0, a move with
                    // no delay at all, which rounding alone would accept.
                    const double k = gap / c.botDelay;
                    EXPECT_TRUE(k > 0.999 && Near(k, std::round(k))) << "move " << i << " after " << gap << " s";
                    // The move that ends a round must already carry the FillCards phase, before
                    // the refill is announced. Whether it was the last one is read from the
                    // message after it.
                    const bool endsRound = i + 1 < got.size() && (got[i + 1].message.Command == Command::fill_ready ||
                                                                  got[i + 1].message.Command == Command::game_done);
                    EXPECT_EQ(msg.GamePhase, endsRound ? GamePhase::FillCards : GamePhase::Action) << "move " << i;
                } else if (msg.Command == Command::fill_ready || msg.Command == Command::game_done) {
                    EXPECT_TRUE(IsMove(prev.Command));
                    EXPECT_TRUE(Near(gap, c.roundEnd))
                        << CommandName(msg.Command) << " " << gap << " s after the last move";
                } else if (msg.Command == Command::start_attack && prev.Command == Command::fill_ready) {
                    const int n = static_cast<int>(prev.FilledCards.size());
                    // With three cards refilled the wait is 2 x 0.2 + 2.3 = 2.7 s at full speed
                    // and 0.675 s at scale 0.25. With none it is a flat 0.5 s times the scale,
                    // since the formula for n cards would count minus one gap.
                    const double expected = c.timeScale * (n == 0 ? 0.5 : (n - 1) * 0.2 + 2.3);
                    if (n > 0) ++refills;
                    EXPECT_TRUE(Near(gap, expected)) << n << " cards refilled, next round after " << gap << " s";
                    EXPECT_EQ(msg.GamePhase, GamePhase::Action);
                }
            }
            EXPECT_GT(moves, 10);
            if (seats < 6)
                EXPECT_GT(refills, 0) << seats << " seats, time scale " << c.timeScale;
            else
                EXPECT_EQ(refills, 0) << "six seats hold all 36 cards from the deal on";
            EXPECT_EQ(got.back().message.Command, Command::game_done);
            EXPECT_EQ(got.back().message.GamePhase, GamePhase::GameDone);
        }
    }
}

TEST(OfflineEngine, ARefusedMoveIsAnsweredWithValidationErrorBeforeTheCallReturns) {
    Match m(3, 4, false);
    m.Start();
    ASSERT_TRUE(m.RunUntil(Command::start_attack));
    // With both bot steps cancelled, no bot can move between the calls, so a new message or a
    // changed state can come only from the call being tried.
    m.scheduler.Cancel(m.game, SinglePlayerGame::BotAttackStep);  // keep the bots still
    m.scheduler.Cancel(m.game, SinglePlayerGame::BotDefendStep);
    const GameState before = m.game.State;
    // A card of the deck is in nobody's hand; an empty table has no slot to cover and allows
    // no pass; a seat that is not the defender may not grab.
    const std::string deckCard(before.Cards.IdOf(static_cast<std::size_t>([&] {
        // Four seats take 24 of the 36 cards, so twelve are left in the deck and the search finds
        // one. The fallback index 0 just gives the lambda a value on every path.
        for (std::size_t i = 0; i < before.Cards.size(); ++i)
            if (before.Cards.Cell(i).Position == kPositionDeck) return static_cast<int>(i);
        return 0;
    }())));
    // The lambdas capture by reference and are run one after another on the same match. That works
    // because a refused move must leave the state as it was, which is checked after each call.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"hit with a card not in hand", [&] { m.game.Hit(deckCard); }},
        {"cover on an empty table", [&] { m.game.Cover(deckCard, 1); }},
        {"pass on an empty table", [&] { m.game.Pass(); }},
        {"transfer with no hit to transfer", [&] { m.game.Passing(deckCard); }},
        {"a hit with an unknown card", [&] { m.game.Hit("no_such_card"); }},
    };
    for (const auto& [what, call] : refused) {
        const std::size_t count = m.sink.got.size();
        call();
        // No scheduler step runs between the call and this check, so the answer must have been
        // sent from inside the call. Exactly one message is allowed.
        ASSERT_EQ(m.sink.got.size(), count + 1) << what;
        const CommandDTO& answer = m.sink.got.back().message;
        EXPECT_EQ(answer.Command, Command::validation_error) << what;
        EXPECT_EQ(answer.ErrorType, std::optional<std::string>("validation_error"));
        EXPECT_EQ(answer.ErrorReason, std::optional<std::string>("nevermind"));
        EXPECT_EQ(answer.ErrorCode, 0);
        EXPECT_EQ(m.game.State, before) << what << " changed the state";
    }
}

TEST(OfflineEngine, AMainPlayerHitAfterTheRoundIsOverIsRefused) {
    Match m(11, 3, true);
    m.Start();
    // Play until some move ends a round, then hand seat 1 back to the player.
    const Delivered* ending = nullptr;
    // Steps until a move arrives that already carries the FillCards phase. The match then stands
    // between that move and the end of the round, the gap in which a late hit must be turned down.
    for (int i = 0; i < 100000 && !ending; ++i) {
        ASSERT_TRUE(m.scheduler.RunNext());
        const Delivered& last = m.sink.got.back();
        // This points into the sink's vector, so it is good only for the null check after the
        // loop. The hit below appends a message and may move the elements.
        if (IsMove(last.message.Command) && last.message.GamePhase == GamePhase::FillCards) ending = &last;
    }
    ASSERT_NE(ending, nullptr);
    PlayerData me = m.game.State.PositionPlayer.Get(1);
    me.ControlledByBot = false;
    m.game.State.PositionPlayer.Set(1, me);
    ASSERT_GT(m.game.State.Cards.HandCount(1), 0);
    std::string myCard;
    // The card must really be in seat 1's hand, or the refusal would prove nothing about the
    // phase. The loop does not stop early, so it ends with the last such card in the list.
    for (std::size_t i = 0; i < m.game.State.Cards.size(); ++i)
        if (m.game.State.Cards.Cell(i).IsInHandOf(1)) myCard = std::string(m.game.State.Cards.IdOf(i));
    const std::size_t count = m.sink.got.size();
    m.game.Hit(myCard);
    ASSERT_EQ(m.sink.got.size(), count + 1);
    EXPECT_EQ(m.sink.got.back().message.Command, Command::validation_error);
}

TEST(OfflineEngine, AValidMainPlayerHitIsPerformedAndAnsweredWithinTheCall) {
    // The deal decides who attacks first, so seeds are tried until seat 1 gets the attack. A new
    // Match is built for each, and the first that fits settles the test.
    for (uint64_t seed = 1; seed < 50; ++seed) {
        Match m(seed, 4, false);
        m.Start();
        ASSERT_TRUE(m.RunUntil(Command::start_attack));
        if (m.game.State.Attacker != 1) continue;
        std::string card;
        // The loop ends at the first card found, since on an empty table any card in hand may open
        // the attack.
        for (std::size_t i = 0; i < m.game.State.Cards.size() && card.empty(); ++i)
            if (m.game.State.Cards.Cell(i).IsInHandOf(1)) card = std::string(m.game.State.Cards.IdOf(i));
        const std::size_t count = m.sink.got.size();
        m.game.Hit(card);
        ASSERT_EQ(m.sink.got.size(), count + 1);
        const CommandDTO& answer = m.sink.got.back().message;
        EXPECT_EQ(answer.Command, Command::hit);
        EXPECT_EQ(answer.Sender, 1);
        EXPECT_EQ(answer.CardValue.Id, card);
        EXPECT_EQ(answer.CardValue.Position, kPositionTable);
        // The first hit of a round goes into slot 1: slots count from one, not zero.
        EXPECT_EQ(answer.CardValue.TablePosition, 1);
        // The defender's bot now has its step.
        EXPECT_TRUE(m.scheduler.IsPending(m.game, SinglePlayerGame::BotDefendStep));
        return;
    }
    FAIL() << "no seed gave seat 1 the first attack";
}

TEST(OfflineEngine, LateDeliveryDeliversEveryMoveOnceInOrderAfterItsOwnDelay) {
    // Sped up, a bot moves 0.05 s after the previous event while late delivery waits 0.075 s, so
    // two move messages are waiting at once again and again.
    for (uint64_t seed : {5u, 6u}) {
        // The same seed is played twice, once with immediate and once with late delivery, so the
        // two move lists can be compared one by one. The scale is set at the same point in both,
        // or their times would part.
        Match reference(seed, 4, true);
        reference.Start();
        reference.game.SetTimeScale(0.25);
        ASSERT_TRUE(reference.RunUntil(Command::game_done));

        Match late(seed, 4, true);
        late.game.SetUseDefferedCommand(true);
        late.Start();
        late.game.SetTimeScale(0.25);
        ASSERT_TRUE(late.RunUntil(Command::game_done));
        // Delivers whatever is still waiting after game_done, so the count below does not depend
        // on which message came last.
        late.scheduler.RunUntilIdle(100);

        std::vector<Delivered> want, got;
        bool overlapping = false;
        for (const Delivered& d : reference.sink.got)
            if (IsMove(d.message.Command)) {
                // Checks that the case really occurs: two moves 0.05 s apart are both waiting, as
                // 0.05 is less than 0.075. Without this the test could pass on a match whose moves
                // never overlapped.
                if (!want.empty() && d.time - want.back().time < 0.075) overlapping = true;
                want.push_back(d);
            }
        for (const Delivered& d : late.sink.got)
            if (IsMove(d.message.Command)) got.push_back(d);
        EXPECT_TRUE(overlapping);
        ASSERT_EQ(got.size(), want.size()) << "seed " << seed;
        for (std::size_t i = 0; i < want.size(); ++i) {
            // A late message must still read as it did when its move was made, though the match
            // may have gone on by then. The bot pointers are cleared because the two matches own
            // different bots.
            EXPECT_EQ(WithoutBots(got[i].message), WithoutBots(want[i].message)) << "move " << i;
            EXPECT_TRUE(Near(got[i].time, want[i].time + 0.3 * 0.25)) << "move " << i;
        }
    }
}

TEST(OfflineEngine, ASeedReproducesTheMatchAndNoSinkPlaysTheSameMatch) {
    Match a(21, 5, true, BotLevel::Simple), b(21, 5, true, BotLevel::Simple), quiet(21, 5, true, BotLevel::Simple);
    a.Start();
    b.Start();
    quiet.Start(nullptr);
    ASSERT_TRUE(a.RunUntil(Command::game_done));
    ASSERT_TRUE(b.RunUntil(Command::game_done));
    // With no sink there is nothing for RunUntil to scan, so this loop watches the phase in the
    // game's state and stops as well if no step is left.
    while (quiet.game.State.GamePhase != GamePhase::GameDone && quiet.scheduler.RunNext()) {}
    ASSERT_EQ(a.sink.got.size(), b.sink.got.size());
    for (std::size_t i = 0; i < a.sink.got.size(); ++i) {
        EXPECT_EQ(WithoutBots(a.sink.got[i].message), WithoutBots(b.sink.got[i].message)) << "message " << i;
        // Times are compared exactly here, not with Near: the same seed must go through the same
        // arithmetic in the same order.
        EXPECT_EQ(a.sink.got[i].time, b.sink.got[i].time);
    }
    EXPECT_EQ(WithoutBots(quiet.game.State), WithoutBots(a.game.State));
    EXPECT_EQ(quiet.scheduler.Now(), a.scheduler.Now());
}

TEST(OfflineEngine, TheMatchEndsWithTheLoserPlacedLast) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        const int seats = 2 + static_cast<int>(seed % 5);  // two to six seats
        Match m(seed, seats, true, BotLevel::Simple);
        m.Start();
        ASSERT_TRUE(m.RunUntil(Command::game_done));
        const CommandDTO& done = m.sink.got.back().message;
        ASSERT_FALSE(done.PlayersOut.empty());
        const int loser = done.PlayersOut.back();
        // A match whose last seats leave together ends the list with -1 and has no loser. The
        // checks below need a real seat, so all sixty seeds must end with one. A change to the
        // bots or to the order of random draws can alter how a seed ends.
        ASSERT_GT(loser, 0) << "seed " << seed;
        const PodiumElement* entry = done.Podium.Find(loser);
        ASSERT_NE(entry, nullptr) << "seed " << seed;
        EXPECT_EQ(entry->Place, seats);
        EXPECT_EQ(entry->Position, loser);
        EXPECT_EQ(done.GetZavik(), loser);
        EXPECT_GT(m.game.State.Cards.HandCount(loser), 0) << "the loser keeps its cards";
        // As many entries as seats: with a real loser there is no extra entry under -1.
        EXPECT_EQ(done.Podium.size(), static_cast<std::size_t>(seats));
    }
}

TEST(OfflineEngine, WhenTheLastSeatsLeaveTogetherTheEntryUnderMinusOneTakesTheLastPlace) {
    // Two seats, an empty deck, both hands emptied this round: the seven of spades beaten by the
    // nine lies on the table. Ending the round places both seats and leaves no loser.
    VirtualClockScheduler scheduler;
    SeededRandom random(1);
    SinglePlayerGame game(scheduler, random);
    RecordingSink sink(scheduler);
    StateSetup setup;
    setup.roomSize = 2;
    setup.attacker = 1;
    setup.defender = 2;
    setup.secondAttacker = 0;
    // The pair is linked both ways: the hit names its cover's id here, and CoverOf takes the hit's
    // slot and id. Both links are needed for the seven to count as beaten.
    const CardValue hit = Hit(1, CardRank::rank_7, CardSuit::suit_S, IdOf(CardRank::rank_9, CardSuit::suit_S));
    GameState state = MakeState(setup, {hit, CoverOf(hit, CardRank::rank_9, CardSuit::suit_S)});
    state.DeckSize = 2;
    // The order must be cleared before the two checks that follow, and their sequence sets who
    // left first: seat 1, then seat 2, as PlayersOut shows below.
    GameHelper::ResetEmptyHandOrder(state);
    GameHelper::CheckForEmptyHand(state, 1);  // the attacker's hand ran empty first
    GameHelper::CheckForEmptyHand(state, 2);
    state.GamePhase = GamePhase::FillCards;
    game.Init(state, &sink);
    // Init has set the deal to run later. It is cancelled so that the hand-made table stays as
    // built and AttackDone, called directly, is the one thing that acts.
    scheduler.CancelAll(game);
    game.AttackDone();
    ASSERT_EQ(sink.got.size(), 1u);
    const CommandDTO& done = sink.got[0].message;
    EXPECT_EQ(done.Command, Command::game_done);
    EXPECT_EQ(done.GamePhase, GamePhase::GameDone);
    // Both seats are listed in the order their hands ran empty, and -1 stands where the loser
    // would be. The podium thus has places for 1, 2 and -1, and the last two share place 2.
    EXPECT_EQ(done.PlayersOut, (std::vector<int>{1, 2, -1}));
    ASSERT_NE(done.Podium.Find(-1), nullptr);
    EXPECT_EQ(done.Podium.Find(-1)->Place, 2);
    EXPECT_EQ(done.Podium.Find(-1)->Position, -1);
    EXPECT_EQ(done.Podium.Find(1)->Place, 1);
    EXPECT_EQ(done.Podium.Find(2)->Place, 2);
}

TEST(OfflineEngine, PrepareNewGameResetsTheTableAndDealsAgainOneSecondLater) {
    Match m(9, 3, true, BotLevel::Simple);
    m.Start();
    m.game.SetTimeScale(0.25);
    ASSERT_TRUE(m.RunUntil(Command::game_done));
    const double end = m.scheduler.Now();
    m.game.PrepareNewGame();
    ASSERT_EQ(m.sink.got.back().message.Command, Command::update_game);
    // A reference into the sink's vector, to be read before the match runs on, because later
    // messages may move the elements.
    const CommandDTO& reset = m.sink.got.back().message;
    EXPECT_EQ(reset.GamePhase, GamePhase::PrepareGame);
    EXPECT_TRUE(reset.Podium.empty());
    EXPECT_EQ(reset.Attacker, 0);
    EXPECT_EQ(reset.Defender, 0);
    EXPECT_EQ(m.game.State.TimeScale, 1.0) << "the speed-up of the last match is dropped";
    // The first match's draw_ready is already in the sink, but RunUntil counts only messages that
    // arrive after it is called, so this waits for the new deal.
    ASSERT_TRUE(m.RunUntil(Command::draw_ready));
    EXPECT_TRUE(Near(m.Last(Command::draw_ready)->time, end + 1.0));
    // The table must be playable again, not just dealt, so the second match is run to its end.
    ASSERT_TRUE(m.RunUntil(Command::game_done));
}

TEST(OfflineEngine, TerminateStopsEveryStepAndLeavesOnlyStopGameAnswers) {
    // Capturing starts before the match is built, so the line logged by Terminate falls within it.
    engine::test::LogCapture log;
    Match m(4, 4, false);
    m.Start();
    ASSERT_TRUE(m.RunUntil(Command::start_attack));
    ASSERT_TRUE(m.game.IsRunning());
    m.game.Terminate();
    EXPECT_TRUE(log.Contains("Game. Terminate."));
    EXPECT_FALSE(m.game.IsRunning());
    EXPECT_EQ(m.scheduler.PendingCount(), 0u);
    // Draw and FillCards return their answer to the caller, so it is read from the return value
    // and not from the sink.
    EXPECT_EQ(m.game.Draw().Command, Command::stop_game);
    EXPECT_EQ(m.game.FillCards().Command, Command::stop_game);
    EXPECT_FALSE(m.game.ChatMessage("0", "hello").has_value());
    const std::size_t count = m.sink.got.size();
    // A running match would answer a bad move with validation_error. After Terminate not even that
    // may be sent, so the message count must stand still.
    m.game.Hit(std::string(m.game.State.Cards.IdOf(0)));
    m.game.Pass();
    m.game.Grab();
    EXPECT_EQ(m.sink.got.size(), count) << "moves are ignored once terminated";
    // While running, the same requests answer with the snapshot.
    Match running(4, 4, false);
    running.Start();
    // The deal has to be done first, since Draw is expected to report the lowest trump that the
    // deal has set.
    ASSERT_TRUE(running.RunUntil(Command::draw_ready));
    EXPECT_EQ(running.game.Draw().Command, Command::draw);
    EXPECT_EQ(running.game.Draw().MinTrump, running.game.State.MinTrump);
    EXPECT_EQ(running.game.FillCards().Command, Command::fill);
    EXPECT_TRUE(running.game.Join().Success);
    EXPECT_FALSE(running.game.Join().Reason.has_value());
}

TEST(OfflineEngine, BotSchedulingPassesOverASeatWithAnEmptyHand) {
    // Throw-in mode 1 without step-by-step: seat 3 (attacker, first in seat order) has no card
    // left and has not passed; seat 4 (second attacker) still has cards. The engine must ask
    // seat 4, not the empty-handed seat 3 over and over.
    VirtualClockScheduler scheduler;
    SeededRandom random(1);
    SinglePlayerGame game(scheduler, random);
    RandomBot bot;
    StateSetup setup;
    setup.roomSize = 4;
    setup.attacker = 3;
    setup.defender = 1;
    setup.secondAttacker = 4;
    setup.podkidnoy = 1;
    // The one hit is covered, so the next step is a throw-in. Seat 4's seven matches a rank on the
    // table and may be thrown in, seat 3 is given no card at all, and seat 2 has no attacking
    // role.
    GameState state = MakeState(
        setup, {Hit(1, CardRank::rank_7, CardSuit::suit_S, IdOf(CardRank::rank_9, CardSuit::suit_S)),
                CardValue(IdOf(CardRank::rank_9, CardSuit::suit_S), CardRank::rank_9, CardSuit::suit_S, kPositionTable,
                          1, IdOf(CardRank::rank_7, CardSuit::suit_S), "0"),
                InHand(1, CardRank::rank_6, CardSuit::suit_D), InHand(1, CardRank::rank_8, CardSuit::suit_D),
                InHand(2, CardRank::rank_A, CardSuit::suit_D), InHand(4, CardRank::rank_7, CardSuit::suit_C)});
    for (auto& [seat, p] : state.PositionPlayer) p.Bot = &bot;
    // The state is set directly, without Init, so no deal is waiting and the step found below can
    // come only from RunTasksForBots.
    game.State = state;
    game.RunTasksForBots();
    EXPECT_EQ(game.BotPosition(), 4);
    EXPECT_TRUE(scheduler.IsPending(game, SinglePlayerGame::BotAttackStep));
    // Seat 4 throws in its seven at once when asked.
    scheduler.RunNext();
    // The seven of clubs was seat 4's last card, so an empty hand shows that the throw-in was
    // made.
    EXPECT_EQ(game.State.Cards.HandCount(4), 0);
}

TEST(OfflineEngine, AMessageSentFromInsideAHandlerLeavesTheOneBeingReadAsItWas) {
    // The table restarts the match while it reads draw_ready: update_game arrives inside that
    // handler, and draw_ready must still read as it did when it arrived.
    class Restarting final : public IMatchMessageSink {
    public:
        explicit Restarting(SinglePlayerGame& game) : _game(game) {}
        void CommandCallback(const CommandDTO& command) override {
            got.push_back(command.Command);
            // Acts on the first draw_ready alone. The flag is set before PrepareNewGame because
            // that call sends update_game back into this handler before it returns.
            if (command.Command != Command::draw_ready || restarted) return;
            restarted = true;
            // A full copy, since command is a reference to a message the game owns. Comparing it
            // after the nested call shows whether sending update_game wrote over the message still
            // being read.
            const CommandDTO before = command;
            _game.PrepareNewGame();
            sameAfter = command == before;
        }
        std::vector<Command> got;
        bool restarted = false;
        bool sameAfter = false;

    private:
        SinglePlayerGame& _game;
    };
    Match m(4, 2, true);
    Restarting sink(m.game);
    m.Start(&sink);
    // The deal is the first timed step, so a few steps are enough. Stopping at the restart keeps
    // the second deal from adding another draw_ready to the list checked below.
    for (int i = 0; i < 5 && !sink.restarted; ++i) m.scheduler.RunNext();
    ASSERT_TRUE(sink.restarted);
    EXPECT_EQ(sink.got, (std::vector<Command>{Command::draw_ready, Command::update_game}));
    EXPECT_TRUE(sink.sameAfter);
}

TEST(OfflineEngine, BotsAloneInAnEndGameThatGoesRoundTheTableStillFinishTheMatch) {
    // Three bot seats, deck empty, trumps hearts. Nobody can beat the jacks or the nines, and
    // each leader's first card in list order is one of them: plain bots leading their first card
    // every time have the lead grabbed with its partner thrown in, and the two pairs go round the
    // table for ever (1 -> 2, 3 -> 1, 2 -> 3, 1 -> 2 ...). Led to a position met before, a bot
    // leads another card, and the match ends. The simple bot, leading its weakest, must finish
    // from here too.
    using R = CardRank;
    using S = CardSuit;
    StateSetup setup;
    setup.roomSize = 3;
    setup.attacker = 3;  // the round start turns the roles on: seat 1 attacks seat 2
    setup.defender = 1;
    setup.secondAttacker = 2;
    setup.podkidnoy = 1;
    setup.stepByStep = false;
    // The order of this list is part of the case: seat 3's first cards are the nines and seat 1's
    // are the jacks, so a bot leading its first card leads one of those. No hand holds a heart,
    // the default trump, so nothing can be beaten by trumping.
    const std::vector<CardValue> cards = {InHand(3, R::rank_9, S::suit_C), InHand(3, R::rank_9, S::suit_S),
                                          InHand(1, R::rank_J, S::suit_D), InHand(1, R::rank_J, S::suit_C),
                                          InHand(1, R::rank_6, S::suit_D), InHand(1, R::rank_7, S::suit_D),
                                          InHand(2, R::rank_6, S::suit_C), InHand(2, R::rank_7, S::suit_C),
                                          InHand(3, R::rank_6, S::suit_S), InHand(3, R::rank_7, S::suit_S)};
    for (BotLevel level : {BotLevel::Random, BotLevel::Simple}) {
        // Scheduler, random source, game and bot are new for each level, so the second level
        // starts from the same position and seed as the first.
        VirtualClockScheduler scheduler;
        SeededRandom random(5);
        SinglePlayerGame game(scheduler, random);
        const std::unique_ptr<IZavikBot> bot = SinglePlayerServer::CreateBot(level, random);
        RecordingSink sink(scheduler);
        game.Init(MakeState(setup, cards), &sink);
        // Drops the deal that Init has set, so the hands built above are the ones played.
        scheduler.CancelAll(game);
        // MakeState leaves seat 1 to the player and gives no seat a bot, so both are filled in on
        // the game's own state before the first step is asked for.
        for (auto& [seat, p] : game.State.PositionPlayer) {
            p.ControlledByBot = true;
            p.Bot = bot.get();
        }
        // Cleared once more after Init, so the round start does not depend on how Init left the
        // flag.
        game.State.FirstDraw = false;
        game.StartAttack();
        int rounds = 0;
        // If the pairs did go round for ever, the cap would end the loop and the phase check below
        // would fail, with the number of rounds in its message.
        for (int step = 0; step < 5000 && game.State.GamePhase != GamePhase::GameDone; ++step) {
            ASSERT_TRUE(scheduler.RunNext()) << "level " << static_cast<int>(level);
        }
        // The comparison adds 1 for each start_attack, which counts the rounds for the failure
        // text.
        for (const Delivered& d : sink.got) rounds += d.message.Command == Command::start_attack;
        EXPECT_EQ(game.State.GamePhase, GamePhase::GameDone)
            << "level " << static_cast<int>(level) << ", after " << rounds << " rounds";
        ASSERT_FALSE(sink.got.empty());
        EXPECT_EQ(sink.got.back().message.Command, Command::game_done);
    }
}

}  // namespace
}  // namespace zavik

namespace zavik {
namespace {

using namespace zavik::testing;

TEST(CardIdSchemes, OfflineIdsNameTheCardWhileOpaqueIdsNeverDo) {
    // Offline: the rank-and-suit names the deck is generated with.
    CardList offline = DeckHelper::GenerateDeck(36);
    RankSuitCardIds rankSuit;
    rankSuit.AssignIds(offline);
    for (std::size_t i = 0; i < offline.size(); ++i) {
        const CardValue c = offline.Get(i);
        EXPECT_EQ(c.Id, IdOf(c.Rank, c.Suit));
    }

    // Opaque: sixteen hex digits, unique in the deck, new for every deal, naming nothing.
    SeededRandom random(3);
    OpaqueCardIds opaque(random);
    // Two decks of the same make are given ids by one scheme object, so equal indexes hold the
    // same card, and comparing the ids at an index shows that nothing is reused from one deal to
    // the next.
    CardList first = DeckHelper::GenerateDeck(52);
    CardList second = DeckHelper::GenerateDeck(52);
    opaque.AssignIds(first);
    opaque.AssignIds(second);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const CardValue c = first.Get(i);
        ASSERT_EQ(c.Id.size(), 16u);
        EXPECT_EQ(c.Id.view().find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(c.Id.view().find("rank"), std::string::npos);
        EXPECT_TRUE(ids.insert(c.Id.str()).second) << "repeated id " << c.Id;
        EXPECT_NE(c.Id, second.IdOf(i)) << "a new deal names its cards anew";
        // Looking a card up by its new id must lead back to its own index, so the list's search
        // has to follow the ids as they are reassigned.
        EXPECT_EQ(first.IndexOfId(c.Id), static_cast<int>(i));
    }
}

TEST(CardIdSchemes, AMatchWithOpaqueIdsHidesTheFacesBehindIdsThatTellNothing) {
    VirtualClockScheduler scheduler;
    SeededRandom random(12);
    // The ids have a random source of their own, so drawing them does not shift the numbers that
    // the deal and the bots take from the other one.
    SeededRandom idRandom(99);
    OpaqueCardIds ids(idRandom);
    NoChatItems noChat;
    SinglePlayerGame game(scheduler, random, ids, noChat);
    RecordingSink sink(scheduler);
    auto bot = SinglePlayerServer::CreateBot(BotLevel::Simple, random);
    SinglePlayerRules rules;
    GameState state = SinglePlayerServer::BuildState(rules, bot.get(), {}, nullptr);
    PlayerData me = state.PositionPlayer.Get(1);
    me.ControlledByBot = true;
    me.Bot = bot.get();
    state.PositionPlayer.Set(1, me);
    game.Init(state, &sink);
    // The loop has no body: RunNext in the condition does the work. It stands last, so no step
    // runs once the match is done, and a false from it ends the loop early.
    for (int i = 0; i < 100000 && game.State.GamePhase != GamePhase::GameDone && scheduler.RunNext(); ++i) {}
    ASSERT_EQ(game.State.GamePhase, GamePhase::GameDone);
    int hidden = 0;
    for (const Delivered& d : sink.got)
        for (const CardValue& c : d.message.Hands)
            if (c.IsHidden()) {
                ++hidden;
                EXPECT_EQ(c.Id.view().find("rank"), std::string::npos);
            }
    // Without a hidden card in some message the id check above would never have run, so the count
    // must be above zero.
    EXPECT_GT(hidden, 0);
}

}  // namespace
}  // namespace zavik
