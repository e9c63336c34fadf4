#pragma once
// The engine log: always on, three levels. Lines go to stderr and to every attached sink (tests
// attach engine::test::LogCapture). Safe to call from any thread; sinks run on the calling thread
// under the log's lock, so a sink must not log itself.

#include <functional>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    [[nodiscard]] static Connection AddSink(Sink sink);
    // Quiets stderr (the sinks still get every line); for benchmarks and noisy test runs.
    static void SetStderrEnabled(bool enabled);
};

}  // namespace engine
