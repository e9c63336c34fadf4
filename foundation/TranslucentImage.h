// The translucent blur image of menu backdrops, as the backdrop helpers drive it: a blur source
// (switched on and off, with its blur configuration) and the image that shows the blurred
// backdrop with its own alpha.
//
// The desktop renderer has no blur pass: the image is drawn as a plain translucent picture
// (its sprite or colour at its alpha); the configuration is kept for a renderer that blurs.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace zavik {

struct BlurConfig {
    int Strength = 0;
    float Radius = 3;
    int Iteration = 4;
};

class TranslucentImageSource : public engine::Behaviour {
public:
    std::shared_ptr<zavik::BlurConfig> BlurConfig = std::make_shared<zavik::BlurConfig>();
};

class TranslucentImage : public engine::Image {
public:
    TranslucentImage() = default;
};

} // namespace zavik
