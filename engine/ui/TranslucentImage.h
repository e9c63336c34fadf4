#pragma once
// The translucent backdrop of popups and menus. TranslucentImage stands for the blurred backdrop:
// a dim overlay (a white sprite tinted black at 0.6 alpha) whose darkness follows its alpha, and
// which catches the taps on what it covers. TranslucentImageSource is the blur source the backdrop
// helpers switch on and off, with its blur configuration.
//
// The desktop renderer has no blur pass: the image is drawn as a plain translucent picture (its
// sprite and colour at its alpha); the configuration is kept for a renderer that blurs.

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace engine {

struct BlurConfig {
    int Strength = 0;
    float Radius = 3;
    int Iteration = 4;
};

class TranslucentImageSource : public Behaviour {
public:
    std::shared_ptr<engine::BlurConfig> BlurConfig = std::make_shared<engine::BlurConfig>();
};

class TranslucentImage : public Image {
public:
    TranslucentImage();
};

}  // namespace engine
