// The backend's client feature flags, cached in the preferences.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class ClientSettingsService : public engine::Behaviour {
public:
    static const char* ClassName() { return "ClientSettingsService"; }
    virtual void Init();
};

} // namespace zavik
