#pragma once
// The scheduler of the offline engine inside the client: every step becomes a delayed call by
// name on a host behaviour of the table scene, so the steps run in game time on the main thread
// and die with the host. The step of a target is registered on the host the first time it is
// scheduled, under the name "<target>:<step>".

#include "rules/IScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace zavik {

class BehaviourScheduler final : public IScheduler {
public:
    explicit BehaviourScheduler(engine::Behaviour& host) : _host(&host) {}

    void Schedule(IStepTarget& target, StepId step, double delaySeconds) override;
    void Cancel(IStepTarget& target, StepId step) override;
    void CancelAll(IStepTarget& target) override;
    bool IsPending(const IStepTarget& target, StepId step) const override;
    double Now() const override;

private:
    static std::string NameOf(const IStepTarget& target, StepId step);

    struct Registered {
        const IStepTarget* target;
        StepId step;
        std::string name;
    };
    engine::Ref<engine::Behaviour> _host;
    std::vector<Registered> _registered;
};

}  // namespace zavik
