// Marks a picture box of a scene whose picture is drawn skewed; it has no settings and no
// behaviour of its own.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class SkewedSpriteNormalizer : public engine::Behaviour {};

}  // namespace zavik
