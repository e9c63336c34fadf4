// Seeded matches over every throw-in mode, seat count, deck, variant and bot level, with seat 1
// played through the engine's validated moves or, every other match, by the engine's own bot (as
// after the main player has left, so that only bots decide): no invariant may break, no move of
// seat 1 may be refused, and every match must end. Rules that cannot start a match are refused
// up front. Bounded so the suite stays fast.

#include "bench/sim/SimMatch.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zavik {
namespace {

using sim::SimConfig;
using sim::SimMatch;
using sim::SimResult;

std::string Describe(const SimConfig& c, uint64_t seed) {
    std::ostringstream out;
    out << "seats " << c.seats << " deck " << c.deckSize << " podkidnoy " << c.podkidnoy << " perevodnoy "
        << c.perevodnoy << " stepbystep " << c.stepByStep << " level " << static_cast<int>(c.level) << " ts "
        << c.timeScale << " deferred " << c.deferred << " bots only " << c.botsOnly << " seed " << seed;
    return out.str();
}

TEST(PropertyMatches, EveryConfigurationPlaysToTheEndWithNoInvariantBroken) {
    int matches = 0;
    uint64_t seed = 1;
    for (int seats = 2; seats <= 6; ++seats)
        for (int deck : {24, 36, 52})
            for (int podkidnoy = 0; podkidnoy <= 2; ++podkidnoy)
                for (int variant = 0; variant < 4; ++variant)
                    for (BotLevel level : {BotLevel::Random, BotLevel::Simple})
                        for (int run = 0; run < 4; ++run, ++seed) {
                            SimConfig c;
                            c.seats = seats;
                            c.deckSize = deck;
                            c.podkidnoy = podkidnoy;
                            c.perevodnoy = variant & 1;
                            c.stepByStep = variant & 2;
                            c.level = level;
                            // Every fourth match sped up, every third with late delivery.
                            c.timeScale = seed % 4 == 0 ? 0.25 : 1.0;
                            c.deferred = seed % 3 == 0;
                            c.botsOnly = run % 2 == 1;
                            SimMatch match(c, seed);
                            const SimResult r = match.Run();
                            // No full hand for every seat: refused, and nothing played.
                            if (seats * 6 > deck) {
                                EXPECT_TRUE(r.refused && r.moves == 0) << Describe(c, seed);
                                continue;
                            }
                            ++matches;
                            ASSERT_TRUE(r.finished && !r.endless && !r.refused && r.problems.empty())
                                << Describe(c, seed) << "\n"
                                << (r.problems.empty() ? "" : r.problems.front());
                            ASSERT_EQ(r.mismatches, 0) << Describe(c, seed);
                        }
    EXPECT_EQ(matches, (5 * 3 - 2) * 3 * 4 * 2 * 4);
}

}  // namespace
}  // namespace zavik
