// zavik-sim: runs seeded bot-against-bot matches on a virtual clock, seat 1 played through the
// engine's validated moves, and checks the match's invariants after every message. Prints
// matches per second, moves per match, and every violation, mismatch or stall with its seed.
//
//   zavik-sim [--matches N] [--seats 2-6|all] [--deck 24|36|52|all] [--podkidnoy 0|1|2|all]
//             [--perevodnoy 0|1|all] [--stepbystep 0|1|all] [--level random|simple|medium|hard|all]
//             [--seed S] [--time-scale X] [--deferred 0|1] [--bots-only] [--no-checks] [--trace]
//             [--trace-from N] [--digest] [--sink-off]
//             [--all]   (every configuration: seats, decks, modes, variants, levels)
//
// --bots-only lets the engine's bot play seat 1 too. --sink-off plays the matches the way the
// rules benchmark does: every seat a bot and no message built (so no message checks either);
// what is left is the engine's speed, and a match that does not end counts as a stall.
// --digest prints one fingerprint of every match played (each message with the engine's state
// after it; with --sink-off the state after every timed step): the same build options and seeds
// must print the same digest before and after a change that should not change the play. Rules a match cannot start with
// (a deck that cannot give every seat a full hand) are listed as refused and not played.

#include "MatchDigest.h"
#include "SimMatch.h"
#include "SinkOffMatches.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace zavik;
using namespace zavik::sim;

// Each list holds the values to try for one rule, and main plays every combination of them,
// matches times each. The defaults hold one value per list, so a run without arguments plays one
// configuration 1000 times.
struct Options {
    long matches = 1000;
    std::vector<int> seats{4};
    std::vector<int> decks{36};
    std::vector<int> modes{1};
    std::vector<int> perevodnoy{0};
    std::vector<int> stepByStep{0};
    std::vector<BotLevel> levels{BotLevel::Random};
    uint64_t seed = 1;
    double timeScale = 1;
    bool deferred = false;
    bool checks = true;
    // Asks for a summary line after every match. It is separate from traceFrom, which prints the
    // messages themselves.
    bool trace = false;
    // The sink prints messages whose count is above this number, so 0 prints them from the first
    // one and 10 starts at the eleventh; a negative value prints none.
    int traceFrom = -1;
    bool botsOnly = false;
    bool digest = false;
    bool sinkOff = false;
};

// Fills out with the whole list for "all", or with the one number given. On failure out keeps its
// old content and the caller ends the program with the usage text.
bool ParseInts(const char* text, std::vector<int>& out, std::vector<int> all, int min, int max) {
    if (std::strcmp(text, "all") == 0) {
        out = std::move(all);
        return true;
    }
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The number must reach the end of the text, so "36x" is refused because parsing stops at the
    // x. The range is checked while v is still a long: a number too big for long comes back as the
    // largest or smallest long, fails the check and never reaches the cast to int.
    if (!end || *end != '\0' || v < min || v > max) return false;
    out = {static_cast<int>(v)};
    return true;
}

// Here "all" means four levels, while the --all option sets only random and simple. To sweep every
// level over every configuration, put --level all after --all.
bool ParseLevel(const char* text, std::vector<BotLevel>& out) {
    const std::string t = text;
    if (t == "all")
        out = {BotLevel::Random, BotLevel::Simple, BotLevel::Medium, BotLevel::Hard};
    else if (t == "random")
        out = {BotLevel::Random};
    else if (t == "simple")
        out = {BotLevel::Simple};
    else if (t == "medium")
        out = {BotLevel::Medium};
    else if (t == "hard")
        out = {BotLevel::Hard};
    else
        return false;
    return true;
}

// Returns 2 so that main can return its result directly; a script can then tell a bad command line
// from a run that found faults, which ends with 1.
int Usage(const char* why) {
    std::fprintf(stderr, "zavik-sim: %s\n", why);
    std::fprintf(
        stderr,
        "usage: zavik-sim [--matches N] [--seats 2-6|all] [--deck 24|36|52|all] [--podkidnoy 0|1|2|all]\n"
        "                 [--perevodnoy 0|1|all] [--stepbystep 0|1|all] [--level random|simple|medium|hard|all]\n"
        "                 [--seed S] [--time-scale X] [--deferred 0|1] [--bots-only] [--no-checks] [--trace]\n"
        "                 [--trace-from N] [--digest] [--sink-off] [--all]\n");
    return 2;
}

const char* LevelName(BotLevel l) {
    switch (l) {
        case BotLevel::Random: return "random";
        case BotLevel::Simple: return "simple";
        case BotLevel::Medium: return "medium";
        case BotLevel::Hard: return "hard";
    }
    // Reached only by a value outside the four levels.
    return "random";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option of its own. At the end of the list it gives null and leaves i alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--all") {
            // Arguments apply from left to right: --all --seats 3 keeps three seats, while --seats
            // 3 --all goes back to the full list. The lists make 5 * 3 * 3 * 2 * 2 * 2 = 360
            // configurations, refused ones included.
            o.seats = {2, 3, 4, 5, 6};
            o.decks = {24, 36, 52};
            o.modes = {0, 1, 2};
            o.perevodnoy = {0, 1};
            o.stepByStep = {0, 1};
            o.levels = {BotLevel::Random, BotLevel::Simple};
        } else if (a == "--bots-only") {
            o.botsOnly = true;
        } else if (a == "--digest") {
            o.digest = true;
        } else if (a == "--sink-off") {
            o.sinkOff = true;
        } else if (a == "--no-checks") {
            o.checks = false;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--trace-from") {
            if (!(v = value())) return Usage("missing value after --trace-from");
            o.traceFrom = std::atoi(v);
        } else if (!(v = value())) {
            // Options without a value are handled above this branch, so every branch below can use
            // v without a null check. A new flag that takes no value has to go above it too, or it
            // would swallow the next argument.
            return Usage(("missing value after " + a).c_str());
        } else if (a == "--matches") {
            o.matches = std::strtol(v, nullptr, 10);
            // Text without a leading number parses as 0 and is refused here as well.
            if (o.matches <= 0) return Usage("--matches wants a positive number");
        } else if (a == "--seats") {
            if (!ParseInts(v, o.seats, {2, 3, 4, 5, 6}, 2, 6)) return Usage("--seats wants 2 to 6 or all");
        } else if (a == "--deck") {
            if (!ParseInts(v, o.decks, {24, 36, 52}, 4, 52)) return Usage("--deck wants 4 to 52 or all");
        } else if (a == "--podkidnoy") {
            if (!ParseInts(v, o.modes, {0, 1, 2}, 0, 2)) return Usage("--podkidnoy wants 0, 1, 2 or all");
        } else if (a == "--perevodnoy") {
            if (!ParseInts(v, o.perevodnoy, {0, 1}, 0, 1)) return Usage("--perevodnoy wants 0, 1 or all");
        } else if (a == "--stepbystep") {
            if (!ParseInts(v, o.stepByStep, {0, 1}, 0, 1)) return Usage("--stepbystep wants 0, 1 or all");
        } else if (a == "--level") {
            if (!ParseLevel(v, o.levels)) return Usage("--level wants random, simple, medium, hard or all");
        } else if (a == "--seed") {
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--time-scale") {
            o.timeScale = std::strtod(v, nullptr);
            // Written as a negated comparison so that NaN, which strtod accepts as text, is
            // refused along with zero and negative numbers.
            if (!(o.timeScale > 0)) return Usage("--time-scale wants a positive number");
        } else if (a == "--deferred") {
            // Any value other than exactly "0" turns late delivery on.
            o.deferred = std::strcmp(v, "0") != 0;
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

    long total = 0, violations = 0, mismatches = 0, stalls = 0, endless = 0, moves = 0, configs = 0, refused = 0;
    // Counted only with --sink-off, where moves stays at 0 because there are no messages to count
    // them from.
    long steps = 0;
    // One digest for the whole run: it takes in the matches of every configuration, so comparing
    // two runs needs the same lists, seed and number of matches.
    MatchDigest digest;
    const auto start = std::chrono::steady_clock::now();
    for (int seats : o.seats)
        for (int deck : o.decks)
            for (int mode : o.modes)
                for (int per : o.perevodnoy)
                    for (int step : o.stepByStep)
                        for (BotLevel level : o.levels) {
                            // The refusal depends on seats and deck alone, so it is the same for
                            // all modes, variants and levels inside this pair. Checking it here
                            // also keeps SinkOffMatches, which makes no such check itself, from
                            // building a state for these rules.
                            const std::string refusal = SinglePlayerServer::RefusalReason(seats, deck);
                            if (!refusal.empty()) {
                                // Listed once per configuration, not per match.
                                if (per == o.perevodnoy.front() && step == o.stepByStep.front() &&
                                    mode == o.modes.front() && level == o.levels.front())
                                    std::printf("seats %d deck %d: refused: %s\n", seats, deck, refusal.c_str());
                                // Counts combinations, not printed lines: with --all, one refused
                                // pair of seats and deck prints once but adds 3 * 2 * 2 * 2 = 24.
                                ++refused;
                                continue;
                            }
                            ++configs;
                            SimConfig c;
                            c.seats = seats;
                            c.deckSize = deck;
                            c.podkidnoy = mode;
                            c.perevodnoy = per != 0;
                            c.stepByStep = step != 0;
                            c.level = level;
                            c.timeScale = o.timeScale;
                            c.deferred = o.deferred;
                            c.checks = o.checks;
                            c.traceFrom = o.traceFrom;
                            c.botsOnly = o.botsOnly;
                            c.digest = o.digest;
                            if (o.sinkOff) {
                                // Built once per configuration and reused, so the cost of creating
                                // the engine and the bot stays out of the single matches; Play
                                // seeds the random source and resets the clock before each one.
                                SinkOffMatches run(c);
                                for (long m = 0; m < o.matches; ++m) {
                                    const uint64_t seed = o.seed + static_cast<uint64_t>(m);
                                    // The state after each step goes straight into the run's
                                    // digest; a null pointer turns the folding off.
                                    const SinkOffMatches::Result r = run.Play(seed, o.digest ? &digest : nullptr);
                                    ++total;
                                    steps += r.steps;
                                    // An end game that goes round for ever is not recognised in
                                    // this mode. It runs into Play's step limit and is counted
                                    // here as a stall.
                                    if (!r.finished) {
                                        ++stalls;
                                        std::printf(
                                            "seats %d deck %d podkidnoy %d perevodnoy %d stepbystep %d level %s "
                                            "seed %llu:\n  stall: no game_done after %d steps\n",
                                            seats, deck, mode, per, step, LevelName(level),
                                            static_cast<unsigned long long>(seed), r.steps);
                                    }
                                }
                                // Violations, mismatches and endless games are not touched on this
                                // path, so stalls alone can make a --sink-off run fail.
                                continue;
                            }
                            for (long m = 0; m < o.matches; ++m) {
                                // Match m plays seed o.seed + m in every configuration: with
                                // --seed 100 the eighth match has seed 107. To replay it alone,
                                // give the same rules with --seed 107 --matches 1.
                                const uint64_t seed = o.seed + static_cast<uint64_t>(m);
                                // A new object per match, with its own clock, random sources and
                                // bots, so nothing carries over from the match before.
                                SimMatch match(c, seed);
                                const SimResult r = match.Run();
                                ++total;
                                moves += r.moves;
                                violations += r.violations;
                                mismatches += r.mismatches;
                                // Adds one finished fingerprint per match, where --sink-off adds
                                // every state. Digests of the two modes are therefore not
                                // comparable.
                                if (o.digest) digest.Add(r.digest);
                                if (r.stalled) ++stalls;
                                if (r.endless) ++endless;
                                // A match with nothing to report prints nothing unless --trace is
                                // given. Messages shown by --trace-from are printed while Run is
                                // playing, so they stand above this header.
                                if (!r.problems.empty() || !r.notes.empty() || o.trace) {
                                    std::printf(
                                        "seats %d deck %d podkidnoy %d perevodnoy %d stepbystep %d level %s seed "
                                        "%llu:\n",
                                        seats, deck, mode, per, step, LevelName(level),
                                        static_cast<unsigned long long>(seed));
                                    // SimMatch keeps at most 50 problems per match, so the
                                    // violations counted can be more than the lines listed here.
                                    for (const std::string& p : r.problems) std::printf("  %s\n", p.c_str());
                                    for (const std::string& n : r.notes) std::printf("  %s\n", n.c_str());
                                    if (o.trace)
                                        std::printf("  %d messages, %d moves, ended at %.2f s of game time\n",
                                                    r.messages, r.moves, r.endTime);
                                }
                            }
                        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The divisor falls back to 1 when every configuration was refused and no match was played.
    const double perMatch = static_cast<double>(o.sinkOff ? steps : moves) / static_cast<double>(total ? total : 1);
    std::printf("configurations: %ld (refused: %ld), matches: %ld, matches/s: %.0f, %s per match: %.1f\n", configs,
                refused, total, seconds > 0 ? static_cast<double>(total) / seconds : 0.0,
                o.sinkOff ? "timed steps" : "moves", perMatch);
    if (o.digest) std::printf("digest: %016llx\n", static_cast<unsigned long long>(digest.Value()));
    std::printf("violations: %ld, mismatches: %ld, stalls: %ld, endless end games (a position met %d times): %ld\n",
                violations, mismatches, stalls, SimMatch::kEndlessVisits, endless);
    // Refused configurations do not fail the run, but an endless end game does, although SimMatch
    // files it under notes and not under problems.
    return violations == 0 && mismatches == 0 && stalls == 0 && endless == 0 ? 0 : 1;
}
