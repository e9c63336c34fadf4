/*
 * Works out what a finished rating game does to a player's rating and promotion series, from
 * leagues and divisions read out of JSON. Apply looks up the division of the old rating, then
 * either counts the game towards a running series or adds its change to the rating, perhaps
 * opening a series. It keeps nothing between games: the caller stores the returned step and passes
 * rating and series in again.
 */
#include "server/tables/LeagueLadder.h"

#include <boost/json.hpp>

#include <algorithm>

namespace zavik::server::tables {

namespace {

int IntOf(const boost::json::object& o, const char* key) {
    const boost::json::value* v = o.if_contains(key);
    if (!v) return 0;
    if (v->is_int64()) return static_cast<int>(v->as_int64());
    if (v->is_uint64()) return static_cast<int>(v->as_uint64());
    if (v->is_double()) return static_cast<int>(v->as_double());
    return 0;
}

}  // namespace

LeagueLadder LeagueLadder::FromJson(const boost::json::value& ladder) {
    std::vector<League> leagues;
    if (!ladder.is_array()) return LeagueLadder(leagues);
    for (const boost::json::value& l : ladder.as_array()) {
        if (!l.is_object()) continue;
        League league{IntOf(l.as_object(), "min"), IntOf(l.as_object(), "max"), {}};
        if (const boost::json::value* d = l.as_object().if_contains("divisions"); d && d->is_array())
            for (const boost::json::value& division : d->as_array())
                if (division.is_object())
                    league.Divisions.push_back({IntOf(division.as_object(), "min"), IntOf(division.as_object(), "max"),
                                                IntOf(division.as_object(), "index")});
        leagues.push_back(std::move(league));
    }
    return LeagueLadder(std::move(leagues));
}

// Both ends of a division belong to it, and the first match in ladder order wins. The outputs stay
// untouched when no division holds the rating.
bool LeagueLadder::Find(int rating, int& league, int& division) const {
    for (std::size_t l = 0; l < _leagues.size(); ++l)
        for (std::size_t d = 0; d < _leagues[l].Divisions.size(); ++d) {
            const Division& at = _leagues[l].Divisions[d];
            if (rating >= at.Min && rating <= at.Max) {
                league = static_cast<int>(l);
                division = static_cast<int>(d);
                return true;
            }
        }
    return false;
}

int LeagueLadder::LeagueOf(int rating) const {
    for (std::size_t l = 0; l < _leagues.size(); ++l)
        if (rating >= _leagues[l].Min && rating <= _leagues[l].Max) return static_cast<int>(l);
    // A rating outside every league counts as the last one; an empty ladder gives 0, which
    // DivisionOf has to check against the size.
    return _leagues.empty() ? 0 : static_cast<int>(_leagues.size()) - 1;
}

int LeagueLadder::DivisionOf(int rating) const {
    const int league = LeagueOf(rating);
    if (league >= static_cast<int>(_leagues.size())) return 0;
    for (const Division& d : _leagues[league].Divisions)
        if (rating >= d.Min && rating <= d.Max) return d.Index;
    return 0;
}

LadderStep LeagueLadder::Apply(int rating, const PromoSeries& series, int diff, bool win) const {
    LadderStep step;
    int league = 0, division = 0;
    const bool placed = Find(rating, league, division);
    if (series.Active() && placed) {
        step.Promo = true;
        step.Series = series;
        step.Series.History.push_back(win ? 1 : 0);
        (win ? step.Series.Wins : step.Series.Losses) += 1;
        // More than half the games: 2 of 3, or 3 of 5. A series is thus lost on the second or
        // third loss, when Losses passes 3 - 2 = 1 or 5 - 3 = 2.
        const int needed = series.Size / 2 + 1;
        const Division& at = _leagues[league].Divisions[division];
        step.Rating = rating;
        if (step.Series.Wins >= needed) {
            // Promoted: the bottom of the next division, or of the next league.
            const bool lastOfLeague = division + 1 == static_cast<int>(_leagues[league].Divisions.size());
            if (!lastOfLeague)
                step.Rating = _leagues[league].Divisions[division + 1].Min;
            else if (league + 1 < static_cast<int>(_leagues.size()) && !_leagues[league + 1].Divisions.empty())
                step.Rating = _leagues[league + 1].Divisions.front().Min;
            step.Series = {};
        } else if (step.Series.Losses > series.Size - needed) {
            // With a top of 1000 the player falls back to 980.
            step.Rating = std::max(0, at.Max - kGameGain);
            step.Series = {};
        }
        step.RatingDiff = step.Rating - rating;
        return step;
    }
    // The floor at 0 shows in the reported change: a rating of 10 with a loss of 20 gives 0 and
    // -10.
    step.Rating = std::max(0, rating + diff);
    if (placed && diff > 0) {
        const Division& at = _leagues[league].Divisions[division];
        const bool lastOfLeague = division + 1 == static_cast<int>(_leagues[league].Divisions.size());
        const bool hasNext = !lastOfLeague || league + 1 < static_cast<int>(_leagues.size());
        if (hasNext && step.Rating >= at.Max) {
            // The top of the division: a series decides what comes next.
            step.Rating = at.Max;
            // From 990 with a top of 1000, a gain of 20 stops at 1000 and reports 10. This game
            // only opens the series: Promo stays false and no win is counted.
            step.Series.Size = lastOfLeague ? 5 : 3;
        }
    }
    step.RatingDiff = step.Rating - rating;
    return step;
}

}  // namespace zavik::server::tables
