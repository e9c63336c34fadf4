// Marks an object of a scene as placed by the safe area; it has no settings and no behaviour.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class SafeAnchor : public engine::Behaviour {};

}  // namespace zavik
