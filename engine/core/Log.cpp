/*
 * Writes each line to stderr, if enabled, and then hands it to the attached sinks while holding
 * the list's lock. A sink is detached by setting its id to 0; the entry is erased once no Write is
 * walking the list.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

namespace {

// Sinks may be attached and detached from any thread, so the log keeps its own locked list
// rather than an Event.
struct SinkList : detail::EventCore {
    // Recursive, so a sink that drops its connection during Write can lock again on the same
    // thread.
    std::recursive_mutex mutex;
    std::vector<std::pair<std::uint64_t, Log::Sink>> sinks;
    std::uint64_t nextId = 0;
    int depth = 0;

    // Real ids start at 1, leaving 0 free to mark a dead entry. Disconnecting 2 while a Write
    // walks 1, 2, 3 leaves 1, 0, 3; erasing at once would shift the list and destroy a sink that
    // may be running.
    void Disconnect(std::uint64_t id) override {
        std::lock_guard lock(mutex);
        for (auto& s : sinks)
            if (s.first == id) s.first = 0;
        if (depth == 0) std::erase_if(sinks, [](auto& s) { return s.first == 0; });
    }
};

std::shared_ptr<SinkList>& Sinks() {
    static auto* list = new std::shared_ptr<SinkList>(std::make_shared<SinkList>());  // outlives static teardown
    return *list;
}

std::atomic<bool> stderrEnabled{true};

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (stderrEnabled.load(std::memory_order_relaxed)) {
        const char* prefix = level == LogLevel::Error ? "Error: " : level == LogLevel::Warning ? "Warning: " : "";
        std::string line;
        // Room for the longest prefix, "Warning: " (9 characters), plus the newline.
        line.reserve(text.size() + 10);
        line += prefix;
        line += text;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    auto list = Sinks();
    std::lock_guard lock(list->mutex);
    ++list->depth;
    const std::size_t n = list->sinks.size();
    for (std::size_t i = 0; i < n && i < list->sinks.size(); ++i)
        if (list->sinks[i].first != 0) list->sinks[i].second(level, text);
    if (--list->depth == 0) std::erase_if(list->sinks, [](auto& s) { return s.first == 0; });
}

Connection Log::AddSink(Sink sink) {
    auto list = Sinks();
    std::lock_guard lock(list->mutex);
    const std::uint64_t id = ++list->nextId;
    list->sinks.emplace_back(id, std::move(sink));
    return Connection(list, id);
}

void Log::SetStderrEnabled(bool enabled) {
    stderrEnabled.store(enabled, std::memory_order_relaxed);
}

}  // namespace engine
