#pragma once
// The leagues and divisions of rating games, and the promotion series between them. A player
// whose rating reaches the top of a division plays a series for the next one instead of rising
// further: 3 games, 2 wins promote, for the next division of the league; 5 games, 3 wins promote,
// from a league's last division to the next league. During a series the rating does not move;
// as many losses as make the wins out of reach end it, and the rating is set back one game's gain
// below the division's top. Seats with no next division rise no further than the ladder's top
// division allows and play no series.

#include <boost/json/fwd.hpp>

#include <vector>

namespace zavik::server::tables {

// A promotion series under way (Size 0: none). History holds 1 for each win and 0 for each
// loss, oldest first.
struct PromoSeries {
    int Size = 0;
    std::vector<int> History;
    int Wins = 0, Losses = 0;

    bool Active() const { return Size > 0; }
    bool operator==(const PromoSeries&) const = default;
};

// What one finished rating game did.
struct LadderStep {
    int Rating = 0;
    int RatingDiff = 0;  // the change actually made
    bool Promo = false;  // the game was part of a series
    PromoSeries Series;  // the series afterwards
};

class LeagueLadder {
public:
    static constexpr int kGameGain = 20;  // what the best place of a rating game gains

    struct Division {
        int Min = 0, Max = 0, Index = 1;
    };
    struct League {
        int Min = 0, Max = 0;
        std::vector<Division> Divisions;
    };

    explicit LeagueLadder(std::vector<League> leagues) : _leagues(std::move(leagues)) {}
    // The "ladder" array of the backend's settings; an empty ladder for anything else.
    static LeagueLadder FromJson(const boost::json::value& ladder);

    // The player's rating and series before the game, and the game's own change and outcome.
    LadderStep Apply(int rating, const PromoSeries& series, int diff, bool win) const;

    // The league (0-based) and division index a rating falls in, as the profile shows them.
    int LeagueOf(int rating) const;
    int DivisionOf(int rating) const;

private:
    // The league and the division within it holding the rating; false when none does.
    bool Find(int rating, int& league, int& division) const;

    std::vector<League> _leagues;
};

}  // namespace zavik::server::tables
