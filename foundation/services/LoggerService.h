// The switchable debug log of the client and its in-memory connection log. Both switches come
// from the build settings and are set once at start-up; before that everything is silent.
// Nothing is ever written to a file.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "foundation/services/GameServiceArgs.h"

namespace zavik {

struct LoggerServiceArgs : GameServiceArgs {
    bool IsLogEnabled = false;
    bool IsWritelogEnabled = false;
};

class LoggerService : public engine::Behaviour {
public:
    static const char* ClassName() { return "LoggerService"; }

    virtual void Init(const LoggerServiceArgs& args);

    // Debug-log lines: written to the engine log only after Init and with the debug log on.
    static void Log(std::string_view text);
    static void LogError(std::string_view text);

    // Appends one entry to the connection log (frames of the socket) when it is on.
    static void AddGameMessage(std::string_view message, std::string_view type);

    static bool IsLogEnabled() { return s_isLogEnabled; }
    static bool IsWritelogEnabled() { return s_isWritelogEnabled; }
    static const std::string& GameLog() { return s_gameLog; }

    // Back to the silent state before Init; only for tests.
    static void ResetForTests();

private:
    static inline bool s_isLogEnabled = false;
    static inline bool s_isWritelogEnabled = false;
    static inline bool s_isInitiated = false;
    static inline std::string s_gameLog;
};

}  // namespace zavik
