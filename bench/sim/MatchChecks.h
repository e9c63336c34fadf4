#pragma once
// The invariants of a match, checked after every message: every card exists exactly once; a
// table slot holds at most one hit and one cover, and the cover beats its hit; hit limits; valid
// roles; a seat on the podium holds no card; every message carries the game id; and, at the end,
// places 1 to N each given exactly once. Each broken rule is reported as one line of text.
//
// Header-only so that the simulator and the property test share it.

#include "rules/CardList.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"
#include "rules/records/CommandDTO.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zavik::sim {

class MatchChecks {
public:
    // Checks one message and the engine's state right after it; appends what is broken.
    static void Check(const CommandDTO& m, const GameState& s, std::vector<std::string>& problems) {
        auto fail = [&](const std::string& what) {
            problems.push_back(std::string(CommandName(m.Command)) + ": " + what);
        };

        if (m.GameId != "game_id") fail("game id is \"" + m.GameId + "\"");

        // Cards exist exactly once, in the message and in the state.
        const bool dealt = !s.Cards.empty();
        if (dealt) {
            std::vector<std::string_view> ids;
            ids.reserve(64);
            for (const auto* list : {&m.Deck, &m.Hands, &m.Table, &m.Muck})
                for (const CardValue& c : *list) ids.push_back(c.Id);
            if (!m.Trump.Id.empty()) ids.push_back(m.Trump.Id);
            if (static_cast<int>(ids.size()) != s.DeckSize)
                fail("message holds " + std::to_string(ids.size()) + " cards");
            std::sort(ids.begin(), ids.end());
            if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) fail("a card appears twice in the message");
            if (static_cast<int>(s.Cards.size()) != s.DeckSize)
                fail("state holds " + std::to_string(s.Cards.size()) + " cards");
            ids.clear();
            for (std::size_t i = 0; i < s.Cards.size(); ++i) ids.push_back(s.Cards.IdOf(i));
            std::sort(ids.begin(), ids.end());
            if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) fail("a card id repeats in the state");
        }

        // Table slots: one hit and at most one cover each, linked both ways, the cover beating.
        int hits = 0;
        int uncovered = 0;
        std::vector<int> slotHits(64, 0), slotCovers(64, 0);
        for (std::size_t i = 0; i < s.Cards.size(); ++i) {
            if (s.Cards.Cell(i).Position != kPositionTable) continue;
            const CardValue c = s.Cards.Get(i);
            const int slot = c.TablePosition;
            if (slot < 1 || slot > 63) {
                fail("table card in slot " + std::to_string(slot));
                continue;
            }
            if (c.IsHitCard()) {
                ++hits;
                ++slotHits[slot];
                if (c.CoverCardId == "0") {
                    ++uncovered;
                } else {
                    const CardValue cover = FindCard(s, c.CoverCardId);
                    if (cover.Position != kPositionTable || cover.CoveredCardId != c.Id || cover.TablePosition != slot)
                        fail("hit " + c.Id + " names a cover that does not lie on it");
                }
            } else {
                ++slotCovers[slot];
                const CardValue hit = FindCard(s, c.CoveredCardId);
                if (hit.Position != kPositionTable || hit.CoverCardId != c.Id || hit.TablePosition != slot)
                    fail("cover " + c.Id + " lies on no hit that names it");
                else if (!c.IsCover(hit, s.TrumpSuit))
                    fail("cover " + c.Id + " does not beat " + hit.Id);
            }
        }
        for (int slot = 1; slot < 64; ++slot) {
            if (slotHits[slot] > 1 || slotCovers[slot] > 1)
                fail("slot " + std::to_string(slot) + " holds " + std::to_string(slotHits[slot]) + " hits and " +
                     std::to_string(slotCovers[slot]) + " covers");
            if (slotCovers[slot] > 0 && slotHits[slot] == 0)
                fail("slot " + std::to_string(slot) + " holds a cover alone");
            if (slot <= hits && slotHits[slot] != 1) fail("slots are not numbered 1 to the number of hits");
        }
        const int maxHits = s.FirstDraw ? s.HandSize - 1 : s.HandSize;
        if (hits > maxHits) fail(std::to_string(hits) + " hits on the table");
        const bool inRound = s.GamePhase == GamePhase::Action || s.GamePhase == GamePhase::FillCards;
        // The first hit may always be laid; every further one needs a defender's card to spare.
        if (inRound && s.Defender > 0 && uncovered > s.Cards.HandCount(s.Defender) && hits > 1)
            fail(std::to_string(uncovered) + " uncovered hits against " +
                 std::to_string(s.Cards.HandCount(s.Defender)) + " cards of the defender");

        // Roles during a round.
        if (s.GamePhase == GamePhase::Action) {
            auto active = [&](int seat) { return seat >= 1 && seat <= s.RoomSize && !s.Podium.Contains(seat); };
            if (!active(s.Attacker)) fail("attacker " + std::to_string(s.Attacker) + " is no active seat");
            if (!active(s.Defender)) fail("defender " + std::to_string(s.Defender) + " is no active seat");
            if (s.Attacker == s.Defender) fail("attacker and defender are one seat");
            if (s.SecondAttacker != 0 &&
                (!active(s.SecondAttacker) || s.SecondAttacker == s.Attacker || s.SecondAttacker == s.Defender))
                fail("second attacker " + std::to_string(s.SecondAttacker) + " is invalid");
            if (s.StepByStep && (!active(s.CurrentAttacker) || s.CurrentAttacker == s.Defender))
                fail("current attacker " + std::to_string(s.CurrentAttacker) + " is invalid");
        }

        // A seat that has left holds no card; the loser, placed last at the end, keeps its hand.
        for (const auto& [seat, entry] : s.Podium)
            if (seat > 0 && s.Cards.HandCount(seat) != 0 &&
                !(s.GamePhase == GamePhase::GameDone && entry.Place == s.RoomSize))
                fail("seat " + std::to_string(seat) + " left holding cards");

        if (m.Command == Command::game_done) CheckPlaces(s, fail);
    }

    template <class Fail>
    static void CheckPlaces(const GameState& s, Fail&& fail) {
        const int n = s.RoomSize;
        std::vector<int> placeCount(static_cast<std::size_t>(n) + 1, 0);
        int seats = 0;
        bool noLoserEntry = false;
        for (const auto& [seat, entry] : s.Podium) {
            if (seat == -1) {
                noLoserEntry = true;
                if (entry.Place != n) fail("the entry under -1 has place " + std::to_string(entry.Place));
                continue;
            }
            if (seat < 1 || seat > n) {
                fail("podium entry for seat " + std::to_string(seat));
                continue;
            }
            ++seats;
            if (entry.Place < 1 || entry.Place > n)
                fail("seat " + std::to_string(seat) + " has place " + std::to_string(entry.Place));
            else
                ++placeCount[static_cast<std::size_t>(entry.Place)];
        }
        if (seats != n) fail(std::to_string(seats) + " of " + std::to_string(n) + " seats have a place");
        for (int p = 1; p <= n; ++p)
            if (placeCount[static_cast<std::size_t>(p)] != 1)
                fail("place " + std::to_string(p) + " given " +
                     std::to_string(placeCount[static_cast<std::size_t>(p)]) + " times");
        if (noLoserEntry) {
            // Only when the last seats left together: then no seat holds a card.
            if (s.Cards.InHandsCount() != 0) fail("an entry under -1 while a seat still holds cards");
        }
    }

private:
    static CardValue FindCard(const GameState& s, std::string_view id) {
        const int index = s.Cards.IndexOfId(id);
        return index < 0 ? CardValue() : s.Cards.Get(static_cast<std::size_t>(index));
    }
};

}  // namespace zavik::sim
