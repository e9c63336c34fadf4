// Puts a picture into a fixed box and scales it by one of five fitting rules. It has two possible
// targets: an image that shows a sprite and a raw image that shows a texture; a downloaded
// texture goes to the raw image when there is one, otherwise it is wrapped in a sprite.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
class Texture;
struct Sprite;
}  // namespace engine

namespace zavik {

enum class TypeOfNormalize { width = 0, height = 1, inscribe = 2, fill = 3, nativeSizeBottom = 4 };
enum class TypeOfScale { rect = 0, scale = 1, nativeSizeBottom = 2 };

class SpriteNormalizer : public engine::Behaviour {
public:
    TypeOfNormalize typeOfNormalize = TypeOfNormalize::inscribe;
    TypeOfScale typeOfScale = TypeOfScale::rect;
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::RawImage> RawImage;
    // Its width and height as set (its size delta) bound the picture.
    engine::Ref<engine::RectTransform> BoundingBox;
    // Scaled in `scale` mode.
    engine::Ref<engine::RectTransform> CurrentBox;

    std::shared_ptr<engine::Sprite> CurrentSprite() const;

    // Shows a downloaded texture fitted; a missing texture changes nothing.
    void Normalize(const std::shared_ptr<engine::Texture>& texture);
    void SpriteNormalize(const std::shared_ptr<engine::Sprite>& sprite);
    void TextureNormalize(const std::shared_ptr<engine::Texture>& texture);
    // Hides the image; shows the texture unfitted on the raw image, or hides it without one.
    void SetTexture(const std::shared_ptr<engine::Texture>& texture);
    void Hide();
    void DestroyTextures();

    // The factor that fits a w x h picture into the box.
    float ScaleFactor(float w, float h) const;

private:
    void Apply(engine::RectTransform* target, float w, float h, const engine::Sprite* sprite);
};

}  // namespace zavik
