#include "rules/VirtualClockScheduler.h"

#include <algorithm>

namespace zavik {

bool VirtualClockScheduler::Later(const Entry& a, const Entry& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.order > b.order;
}

void VirtualClockScheduler::Schedule(IStepTarget& target, StepId step, double delaySeconds) {
    if (!(delaySeconds > 0)) delaySeconds = 0;  // also turns NaN into "now"
    _heap.push_back(Entry{_now + delaySeconds, _nextOrder++, &target, step});
    std::push_heap(_heap.begin(), _heap.end(), Later);
}

void VirtualClockScheduler::Cancel(IStepTarget& target, StepId step) {
    const auto end = std::remove_if(_heap.begin(), _heap.end(), [&](const Entry& e) {
        return e.target == &target && e.step == step;
    });
    if (end == _heap.end()) return;
    _heap.erase(end, _heap.end());
    std::make_heap(_heap.begin(), _heap.end(), Later);
}

void VirtualClockScheduler::CancelAll(IStepTarget& target) {
    const auto end = std::remove_if(_heap.begin(), _heap.end(),
                                    [&](const Entry& e) { return e.target == &target; });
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
    std::pop_heap(_heap.begin(), _heap.end(), Later);
    const Entry entry = _heap.back();
    _heap.pop_back();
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

void VirtualClockScheduler::AdvanceBy(double seconds) { AdvanceTo(_now + seconds); }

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
