// Tells when its object is shown or hidden: StateChanged(true) when enabled, StateChanged(false)
// when disabled (not while the application quits).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class ActiveNotificator : public engine::Behaviour {
public:
    static const char* ClassName() { return "ActiveNotificator"; }

    engine::Event<bool> StateChanged;
    static inline bool quitting = false;

    bool IsActive() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
};

}  // namespace zavik
