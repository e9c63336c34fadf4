// The roads between the menu and the table, as each side sees the other. The menu and the game
// invitations drive the table controller through ITableEntry; the table goes back to the menu
// through ITableExit, which the menu's transitions register while their scene is loaded. Either
// may be absent (a table-only scene has no menu): callers then log and do the least they can.
#pragma once

#include <string>

#include "rules/BotLevel.h"

namespace zavik {

class ITableEntry {
public:
    virtual ~ITableEntry() = default;

    // The next game, read only when StartInitialization runs inside a transition.
    virtual void SetGameId(bool singlePlayer, const std::string& gameId, const std::string& passcode, bool isRanked,
                           int coinsBet, int chipsBet) = 0;
    // The offline rules: transfer flag, throw-in mode 0 to 2, step-by-step, seats, deck size and
    // the bots' level. Empties the stored passcode.
    virtual void SetSinglePlayerParams(bool perevodnoy, int podkidnoy, bool stepbystep, int roomSize, int deckSize,
                                       BotLevel botLevel) = 0;
    virtual void StartInitialization() = 0;
    virtual void LeftCallback() = 0;
    virtual void LeaveGame() = 0;
    virtual void LeaveChannel() = 0;
    virtual void StartNewGame() = 0;

    // The controller of the loaded table, or nullptr.
    static ITableEntry* Current() { return _current; }
    static void SetCurrent(ITableEntry* entry) { _current = entry; }
    // Clears the slot only when it still holds this entry.
    static void ClearCurrent(ITableEntry* entry) {
        if (_current == entry) _current = nullptr;
    }

private:
    static inline ITableEntry* _current = nullptr;
};

class ITableExit {
public:
    virtual ~ITableExit() = default;

    // Fades to black, resets the table (LeftCallback) and brings the menu back. The table passes
    // true after a failed join and false otherwise.
    virtual void BackToMainMenu(bool leaveJoinRoom) = 0;
    // Fades to black, resets the table and starts the stored game again.
    virtual void RestartGame() = 0;

    static ITableExit* Current() { return _current; }
    static void SetCurrent(ITableExit* exit) { _current = exit; }
    static void ClearCurrent(ITableExit* exit) {
        if (_current == exit) _current = nullptr;
    }

private:
    static inline ITableExit* _current = nullptr;
};

}  // namespace zavik
