#pragma once
// Hands work from worker threads (network completions) to the main thread. Post is thread-safe;
// the frame loop drains the queue once per frame, at the start of Engine::Step. Work posted while
// draining runs at the next drain.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; returns how many ran.
    static std::size_t Drain();
    static std::size_t PendingCount();
    static void Clear();
};

}  // namespace engine
