// A component without fields or behaviour.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class InputSystemWarning : public engine::Behaviour {};

}  // namespace zavik
