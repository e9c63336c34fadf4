// The leagues and divisions of rating games: where a rating rises to, when a promotion series
// starts, and how it ends (promoted, or set back below the division's top).
#include <gtest/gtest.h>

#include <vector>

#include "server/tables/LeagueLadder.h"

namespace zavik::server::tables {
namespace {

// Two leagues of two divisions: 0-99 | 100-199 and 200-299 | 300-399.
LeagueLadder Ladder() {
    return LeagueLadder({{0, 199, {{0, 99, 1}, {100, 199, 2}}}, {200, 399, {{200, 299, 1}, {300, 399, 2}}}});
}

PromoSeries Series(int size, std::vector<int> history) {
    PromoSeries s;
    s.Size = size;
    for (int h : history) (h ? s.Wins : s.Losses) += 1;
    s.History = std::move(history);
    return s;
}

TEST(LeagueLadderTest, RatingGamesMoveTheRatingAndTheTopOfADivisionStartsASeries) {
    struct Case {
        const char* what;
        int rating, diff;
        bool win;
        int rating2, diff2;
        int seriesSize;
    };
    const Case cases[] = {
        {"a win inside a division", 40, 20, true, 60, 20, 0},
        {"a loss", 40, -20, false, 20, -20, 0},
        {"a loss never goes below zero", 10, -20, false, 0, -10, 0},
        {"reaching the top of a division", 85, 20, true, 99, 14, 3},
        {"standing on the top and winning", 99, 20, true, 99, 0, 3},
        {"the top of a league's last division", 190, 20, true, 199, 9, 5},
        {"the top of the ladder plays no series", 390, 20, true, 410, 20, 0},
        {"a loss at the top starts nothing", 99, -20, false, 79, -20, 0},
    };
    for (const Case& c : cases) {
        const LadderStep step = Ladder().Apply(c.rating, {}, c.diff, c.win);
        EXPECT_EQ(step.Rating, c.rating2) << c.what;
        EXPECT_EQ(step.RatingDiff, c.diff2) << c.what;
        EXPECT_FALSE(step.Promo) << c.what;
        EXPECT_EQ(step.Series.Size, c.seriesSize) << c.what;
    }
}

TEST(LeagueLadderTest, ASeriesHoldsTheRatingUntilItsWinsPromoteOrItsLossesEndIt) {
    struct Case {
        const char* what;
        int rating;
        PromoSeries before;
        bool win;
        int rating2;
        PromoSeries after;
    };
    const Case cases[] = {
        {"a first win of a division series", 99, Series(3, {}), true, 99, Series(3, {1})},
        {"the second win promotes to the next division", 99, Series(3, {0, 1}), true, 100, {}},
        {"the second loss ends a division series", 99, Series(3, {1, 0}), false, 79, {}},
        {"two losses of a league series go on", 199, Series(5, {0, 1}), false, 199, Series(5, {0, 1, 0})},
        {"the third win promotes to the next league", 199, Series(5, {1, 0, 0, 1}), true, 200, {}},
        {"the third loss ends a league series", 199, Series(5, {1, 0, 0, 1}), false, 179, {}},
    };
    for (const Case& c : cases) {
        const LadderStep step = Ladder().Apply(c.rating, c.before, c.win ? 20 : -20, c.win);
        EXPECT_TRUE(step.Promo) << c.what;
        EXPECT_EQ(step.Rating, c.rating2) << c.what;
        EXPECT_EQ(step.RatingDiff, c.rating2 - c.rating) << c.what;
        EXPECT_EQ(step.Series, c.after) << c.what;
    }
    EXPECT_EQ(Ladder().LeagueOf(200), 1);
    EXPECT_EQ(Ladder().DivisionOf(200), 1);
    EXPECT_EQ(Ladder().DivisionOf(100), 2);
}

}  // namespace
}  // namespace zavik::server::tables
