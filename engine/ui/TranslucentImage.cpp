/*
 * Sets up the backdrop with a generated sprite, so no sprite has to be assigned first.
 */
#include "engine/ui/TranslucentImage.h"

#include "engine/assets/GeneratedArt.h"

namespace engine {

TranslucentImage::TranslucentImage() {
    SetSprite(GeneratedArt::White());
    SetColor(Color(0, 0, 0, 0.6f));
}

}  // namespace engine
