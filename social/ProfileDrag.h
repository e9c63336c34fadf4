// The profile sheet's slide. The sheet itself is not built yet, so bringing it back to the top
// (after a log-out) has nothing to move.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class ProfileDrag : public engine::Behaviour {
public:
    void SetProfileToTop() {}
};

}  // namespace zavik
