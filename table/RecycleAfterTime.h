// Sends its object back to its pool (or just deactivates it) `Timeout` seconds of game time after
// the object was enabled.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class RecycleAfterTime : public engine::Behaviour {
public:
    static const char* ClassName() { return "RecycleAfterTime"; }

    float Timeout = 1;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    double _endTime = 0;
};

}  // namespace zavik
