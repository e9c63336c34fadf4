// A games-platform sign-in component whose operations only sign in to the platform and log; it
// sends nothing to the backend.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class GPGAuth : public engine::Behaviour {
public:
    void Auth() {}
    void InitAuth();
    // With no signed-in user: a silent sign-in, then an interactive one when that fails; a failed
    // interactive one is only logged.
    void ReadToken();
    void SignOut();
};

}  // namespace zavik
