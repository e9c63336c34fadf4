// A component without fields or behaviour.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class TestCompression : public engine::Behaviour {};

}  // namespace zavik
