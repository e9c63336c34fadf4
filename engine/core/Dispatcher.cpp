#include "engine/core/Dispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;  // kept to reuse its capacity
};
Queue& TheQueue() {
    static Queue* q = new Queue();  // never destroyed: worker threads may post during exit
    return *q;
}
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
    if (!work) return;
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::Drain() {
    auto& q = TheQueue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty()) return 0;
        batch.swap(q.running);
        batch.swap(q.pending);  // batch holds the work; pending gets the spare capacity
    }
    for (auto& work : batch) {
        // One failing completion must not drop the rest of the batch.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread work failed");
        }
    }
    const std::size_t n = batch.size();
    batch.clear();
    {
        std::lock_guard lock(q.mutex);
        if (q.running.capacity() < batch.capacity()) q.running.swap(batch);
    }
    return n;
}

std::size_t MainThreadDispatcher::PendingCount() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThreadDispatcher::Clear() {
    auto& q = TheQueue();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.pending);
    }
}

}  // namespace engine
