// A table controller that only writes down what the menu asks of it, with the game time of each
// call, and registers itself as the scene's table while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "rules/BotLevel.h"
#include "table/TableRoads.h"

namespace zavik::test {

// Stands in for the real table so that a test can check what was asked of it, in which order and
// when. Each override appends its name and the current game time to one shared log through Note,
// and the two setters also keep their arguments in lists of their own. Nothing else happens:
// LeaveGame, for one, does not lead to a LeaveChannel entry unless someone calls that too.
class RecordingTableEntry : public ITableEntry {
public:
    struct Call {
        std::string name;
        double time = 0;
    };
    // Filled by position in SetGameId, so the field order must follow the braces there; swapping
    // coinsBet and chipsBet would still compile.
    struct GameId {
        bool singlePlayer;
        std::string gameId;
        std::string passcode;
        bool isRanked;
        int coinsBet;
        int chipsBet;
    };
    struct SinglePlayerParams {
        bool perevodnoy;
        int podkidnoy;
        bool stepbystep;
        int roomSize;
        int deckSize;
        BotLevel botLevel;
    };

    RecordingTableEntry() { ITableEntry::SetCurrent(this); }
    ~RecordingTableEntry() override { ITableEntry::ClearCurrent(this); }

    void SetGameId(bool singlePlayer, const std::string& gameId, const std::string& passcode, bool isRanked,
                   int coinsBet, int chipsBet) override {
        Note("SetGameId");
        gameIds.push_back({singlePlayer, gameId, passcode, isRanked, coinsBet, chipsBet});
    }
    void SetSinglePlayerParams(bool perevodnoy, int podkidnoy, bool stepbystep, int roomSize, int deckSize,
                               BotLevel botLevel) override {
        Note("SetSinglePlayerParams");
        params.push_back({perevodnoy, podkidnoy, stepbystep, roomSize, deckSize, botLevel});
    }
    void StartInitialization() override { Note("StartInitialization"); }
    void LeftCallback() override { Note("LeftCallback"); }
    void LeaveGame() override { Note("LeaveGame"); }
    void LeaveChannel() override { Note("LeaveChannel"); }
    void StartNewGame() override { Note("StartNewGame"); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& call : calls) out.push_back(call.name);
        return out;
    }
    // Names compare exactly, and an unknown one gives 0. After LeaveGame, LeaveChannel, LeaveGame,
    // the count for LeaveGame is 2, while TimeOf returns the time of the first.
    int Count(const std::string& name) const {
        int n = 0;
        for (const Call& call : calls) n += call.name == name ? 1 : 0;
        return n;
    }
    // The game time of the first call of that name, or -1.
    double TimeOf(const std::string& name) const {
        for (const Call& call : calls)
            if (call.name == name) return call.time;
        // Not 0, since a call made at game time 0 is a valid record.
        return -1;
    }

    std::vector<Call> calls;
    // One entry per SetGameId call, in call order, so gameIds[1] belongs to the second "SetGameId"
    // in calls.
    std::vector<GameId> gameIds;
    std::vector<SinglePlayerParams> params;

private:
    void Note(const char* name) { calls.push_back({name, engine::Time().timeAsDouble()}); }
};

}  // namespace zavik::test
