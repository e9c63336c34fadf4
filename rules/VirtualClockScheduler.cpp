#include "rules/VirtualClockScheduler.h"

#include <algorithm>

namespace zavik {

bool VirtualClockScheduler::Later(const Entry& a, const Entry& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.order > b.order;
}

// The heap is kept by hand rather than with std::push_heap/pop_heap: a match schedules and runs
// a step for every move, and these two short loops are most of what that costs. The order of
// (due, order) is total, so the calls run in the same order whatever the heap's shape.
inline void VirtualClockScheduler::SiftUp(std::size_t hole, const Entry& entry) {
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!Later(_heap[parent], entry)) break;
        _heap[hole] = _heap[parent];
        hole = parent;
    }
    _heap[hole] = entry;
}

inline void VirtualClockScheduler::SiftDown(std::size_t hole, const Entry& entry) {
    const std::size_t n = _heap.size();
    for (;;) {
        std::size_t child = 2 * hole + 1;
        if (child >= n) break;
        if (child + 1 < n && Later(_heap[child], _heap[child + 1])) ++child;
        if (!Later(entry, _heap[child])) break;
        _heap[hole] = _heap[child];
        hole = child;
    }
    _heap[hole] = entry;
}

void VirtualClockScheduler::Schedule(IStepTarget& target, StepId step, double delaySeconds) {
    if (!(delaySeconds > 0)) delaySeconds = 0;  // also turns NaN into "now"
    const Entry entry{_now + delaySeconds, _nextOrder++, &target, step};
    _heap.push_back(entry);
    SiftUp(_heap.size() - 1, entry);
}

void VirtualClockScheduler::Cancel(IStepTarget& target, StepId step) {
    const auto end = std::remove_if(_heap.begin(), _heap.end(),
                                    [&](const Entry& e) { return e.target == &target && e.step == step; });
    if (end == _heap.end()) return;
    _heap.erase(end, _heap.end());
    std::make_heap(_heap.begin(), _heap.end(), Later);
}

void VirtualClockScheduler::CancelAll(IStepTarget& target) {
    const auto end = std::remove_if(_heap.begin(), _heap.end(), [&](const Entry& e) { return e.target == &target; });
    if (end == _heap.end()) return;
    _heap.erase(end, _heap.end());
    std::make_heap(_heap.begin(), _heap.end(), Later);
}

bool VirtualClockScheduler::IsPending(const IStepTarget& target, StepId step) const {
    return std::any_of(_heap.begin(), _heap.end(),
                       [&](const Entry& e) { return e.target == &target && e.step == step; });
}

std::optional<double> VirtualClockScheduler::NextDueTime() const {
    if (_heap.empty()) return std::nullopt;
    return _heap.front().due;
}

std::optional<double> VirtualClockScheduler::DueTime(const IStepTarget& target, StepId step) const {
    std::optional<double> best;
    for (const Entry& e : _heap)
        if (e.target == &target && e.step == step && (!best || e.due < *best)) best = e.due;
    return best;
}

void VirtualClockScheduler::PopAndRun() {
    const Entry entry = _heap.front();
    const Entry last = _heap.back();
    _heap.pop_back();
    if (!_heap.empty()) SiftDown(0, last);
    if (entry.due > _now) _now = entry.due;
    // The entry is off the heap before it runs, so the step may schedule or cancel freely.
    entry.target->RunStep(entry.step);
}

bool VirtualClockScheduler::RunNext() {
    if (_heap.empty()) return false;
    PopAndRun();
    return true;
}

void VirtualClockScheduler::AdvanceTo(double time) {
    while (!_heap.empty() && _heap.front().due <= time) PopAndRun();
    if (time > _now) _now = time;
}

void VirtualClockScheduler::AdvanceBy(double seconds) {
    AdvanceTo(_now + seconds);
}

std::size_t VirtualClockScheduler::RunUntilIdle(std::size_t maxCalls) {
    std::size_t ran = 0;
    while (ran < maxCalls && !_heap.empty()) {
        PopAndRun();
        ++ran;
    }
    return ran;
}

void VirtualClockScheduler::Reset() {
    _heap.clear();
    _now = 0;
    _nextOrder = 0;
}

}  // namespace zavik
