/*
 * The constructor attaches a sink that copies each line into a list, and the readers search or
 * copy that list under a mutex, so other threads may log meanwhile. Text is stored as passed to
 * the log, without the stderr prefix or newline.
 */
#pragma once
// Collects engine log lines for tests while it lives.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The sink captures `this`, so the capture must stay at one address; the mutex member
        // already rules out copying and moving.
        _connection = Log::AddSink([this](LogLevel level, std::string_view text) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(text)});
        });
    }

    std::vector<Line> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    std::vector<std::string> Texts() const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (auto& l : _lines) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> Texts(LogLevel level) const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (auto& l : _lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    // True when some line contains `part`.
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    bool Contains(LogLevel level, std::string_view part) const {
        std::lock_guard lock(_mutex);
        return std::any_of(_lines.begin(), _lines.end(),
                           [&](const Line& l) { return l.level == level && l.text.find(part) != std::string::npos; });
    }
    // Counts matching lines, not occurrences: "ab ab" counts once for "ab".
    std::size_t Count(std::string_view part) const {
        std::lock_guard lock(_mutex);
        return static_cast<std::size_t>(std::count_if(
            _lines.begin(), _lines.end(), [&](const Line& l) { return l.text.find(part) != std::string::npos; }));
    }
    std::size_t Size() const {
        std::lock_guard lock(_mutex);
        return _lines.size();
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    // Declared last so it is destroyed first: the sink is detached, after waiting for any Write on
    // another thread, before the lines and mutex go away.
    Connection _connection;
};

}  // namespace engine::test
