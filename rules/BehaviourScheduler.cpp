/*
 * Turns each pair of target and step into one named callback on the host and remembers the pair in
 * a list that only grows. Schedule adds the entry on first use; cancelling and the pending check
 * take names from that list, so a pair never scheduled is skipped. Once the host is gone, they do
 * nothing or answer false.
 */
#include "rules/BehaviourScheduler.h"

#include "engine/time/Clock.h"

#include <algorithm>
#include <cstdint>

namespace zavik {

// The address keeps equal steps of different targets apart: step 3 of a target at address 4096 is
// named "4096:3".
std::string BehaviourScheduler::NameOf(const IStepTarget& target, StepId step) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(&target)) + ":" + std::to_string(step);
}

void BehaviourScheduler::Schedule(IStepTarget& target, StepId step, double delaySeconds) {
    engine::Behaviour* host = _host.Get();
    if (!host) return;  // the host is gone, and its delayed calls with it
    const auto it = std::find_if(_registered.begin(), _registered.end(),
                                 [&](const Registered& r) { return r.target == &target && r.step == step; });
    std::string name;
    if (it == _registered.end()) {
        name = NameOf(target, step);
        IStepTarget* t = &target;
        // The callback holds a raw pointer, so the target must still exist whenever the call
        // fires.
        host->RegisterInvoke(name, [t, step] { t->RunStep(step); });
        _registered.push_back({&target, step, name});
    } else {
        name = it->name;
    }
    host->Invoke(name, static_cast<float>(delaySeconds > 0 ? delaySeconds : 0));
}

void BehaviourScheduler::Cancel(IStepTarget& target, StepId step) {
    engine::Behaviour* host = _host.Get();
    if (!host) return;
    // The entry stays in the list, so a later Schedule reuses its name without registering again.
    for (const Registered& r : _registered)
        if (r.target == &target && r.step == step) host->CancelInvoke(r.name);
}

void BehaviourScheduler::CancelAll(IStepTarget& target) {
    engine::Behaviour* host = _host.Get();
    if (!host) return;
    for (const Registered& r : _registered)
        if (r.target == &target) host->CancelInvoke(r.name);
}

bool BehaviourScheduler::IsPending(const IStepTarget& target, StepId step) const {
    const engine::Behaviour* host = _host.Get();
    if (!host) return false;
    for (const Registered& r : _registered)
        if (r.target == &target && r.step == step) return host->IsInvoking(r.name);
    return false;
}

double BehaviourScheduler::Now() const {
    return engine::Time().time();
}

}  // namespace zavik
