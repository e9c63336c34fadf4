/*
 * Filters log calls through class-wide switches that Init fills from its arguments. Debug lines go
 * on to the engine log, while connection entries collect in one string. The two switches are
 * independent, but both need Init to have run.
 */
#include "foundation/services/LoggerService.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace zavik {

void LoggerService::Init(const LoggerServiceArgs& args) {
    s_isLogEnabled = args.IsLogEnabled;
    s_isWritelogEnabled = args.IsWritelogEnabled;
    s_isInitiated = true;
}

void LoggerService::Log(std::string_view text) {
    if (s_isInitiated && s_isLogEnabled) engine::Log::Info(text);
}

void LoggerService::LogError(std::string_view text) {
    if (s_isInitiated && s_isLogEnabled) engine::Log::Error(text);
}

// Entries are only appended, so the string grows with each message while the switch is on.
void LoggerService::AddGameMessage(std::string_view message, std::string_view type) {
    if (!s_isInitiated || !s_isWritelogEnabled) return;
    // The device's local time as "yyyy-MM-dd--HH-mm-ss".
    // LocalNow is already shifted by the local offset, so it is broken down as UTC.
    std::time_t now = std::chrono::system_clock::to_time_t(engine::Time().LocalNow());
    std::tm local{};
    // Writes into the caller's own buffer, where plain gmtime would use a shared static one.
    gmtime_r(&now, &local);
    char stamp[32];
    // The stamp takes 20 characters and a terminator, which fits the 32 byte buffer.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d--%H-%M-%S", &local);
    s_gameLog.append("time: ").append(stamp);
    s_gameLog.append("\ntype: ").append(type);
    s_gameLog.append("\nmessage: ").append(message);
    // The blank line separates this entry from the next.
    s_gameLog.append("\n\n");
}

void LoggerService::ResetForTests() {
    s_isLogEnabled = false;
    s_isWritelogEnabled = false;
    s_isInitiated = false;
    s_gameLog.clear();
}

}  // namespace zavik
