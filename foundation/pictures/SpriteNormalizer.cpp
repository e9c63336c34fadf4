/*
 * Normalize chooses the target, SpriteNormalize or TextureNormalize puts the picture on it, and
 * Apply sizes it with the ratio from ScaleFactor. typeOfNormalize selects that ratio, while
 * typeOfScale decides whether it goes into the target's size, into the local scale of CurrentBox,
 * or is left out. Normalize and SpriteNormalize show one target and hide the other;
 * TextureNormalize called directly leaves visibility alone.
 */
#include "foundation/pictures/SpriteNormalizer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/ui/Image.h"

namespace zavik {

namespace {
void SetShown(engine::Component* target, bool shown) {
    if (target != nullptr) target->gameObject()->SetActive(shown);
}
}  // namespace

std::shared_ptr<engine::Sprite> SpriteNormalizer::CurrentSprite() const {
    engine::Image* image = Image.Get();
    return image ? image->sprite() : nullptr;
}

float SpriteNormalizer::ScaleFactor(float w, float h) const {
    engine::RectTransform* box = BoundingBox.Get();
    // Without a box, or with an empty picture, the factor 1 keeps the native size and avoids a
    // division by zero.
    if (box == nullptr || w <= 0 || h <= 0) return 1.0f;
    const engine::Vec2 size = box->sizeDelta();
    const float sx = size.x / w;
    const float sy = size.y / h;
    // For a 100 x 100 box and a 200 x 50 picture, sx is 0.5 and sy is 2. The smaller gives 100 x
    // 25, wholly inside the box; the larger gives 400 x 100, which covers it and sticks out at the
    // sides.
    switch (typeOfNormalize) {
        case TypeOfNormalize::width:
        case TypeOfNormalize::inscribe: return std::min(sx, sy);
        case TypeOfNormalize::height:
        case TypeOfNormalize::fill: return std::max(sx, sy);
        case TypeOfNormalize::nativeSizeBottom: return 1.0f;
    }
    return 1.0f;
}

void SpriteNormalizer::Apply(engine::RectTransform* target, float w, float h, const engine::Sprite* sprite) {
    if (target == nullptr) return;
    const float f = ScaleFactor(w, h);
    switch (typeOfScale) {
        case TypeOfScale::rect: {
            target->SetSizeDelta(engine::Vec2(f * w, f * h));
            if (sprite != nullptr) {
                // Put the sprite's pivot where a centred sprite's centre would be.
                const engine::Vec2 size = target->sizeDelta();
                // A pivot of 0.5 gives no offset; a pivot x of 0 at width 100 moves the target 50
                // to the right, so the picture's middle stays in place.
                target->SetAnchoredPosition(
                    engine::Vec2(size.x * (0.5f - sprite->pivot.x), size.y * (0.5f - sprite->pivot.y)));
            }
            break;
        }
        case TypeOfScale::scale: {
            target->SetSizeDelta(engine::Vec2(w, h));
            // The target keeps the picture's native size here and CurrentBox carries the factor,
            // equal on both axes to keep the proportions. Without a CurrentBox the picture stays
            // unscaled.
            if (engine::RectTransform* current = CurrentBox.Get()) {
                const float k = w > 0 ? f * w / w : 1.0f;
                current->SetLocalScale(engine::Vec3(k, k, 1));
            }
            break;
        }
        case TypeOfScale::nativeSizeBottom: {
            const float boxHeight = BoundingBox ? BoundingBox->sizeDelta().y : 0.0f;
            target->SetSizeDelta(engine::Vec2(w, h));
            // With centred anchors and pivot this lines up the bottom edges: a picture 300 high in
            // a box 200 high moves up by 50, so both bottoms lie 100 below the centre.
            target->SetAnchoredPosition(engine::Vec2(0, h / 2 - boxHeight / 2));
            break;
        }
    }
}

void SpriteNormalizer::Normalize(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return;
    if (engine::RawImage* raw = RawImage.Get()) {
        SetShown(raw, true);
        SetShown(Image.Get(), false);
        TextureNormalize(texture);
        return;
    }
    if (engine::Image* image = Image.Get()) {
        SetShown(image, true);
        // The centred pivot makes the offset in Apply zero, so in `rect` mode a downloaded picture
        // sits at the anchor.
        SpriteNormalize(engine::Sprite::Create(texture, texture->name(), engine::Vec2(0.5f, 0.5f)));
    }
}

void SpriteNormalizer::SpriteNormalize(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Image* image = Image.Get();
    if (image == nullptr) return;
    SetShown(image, true);
    SetShown(RawImage.Get(), false);
    image->SetSprite(sprite);
    // A null sprite empties the image but leaves its size and position as they were.
    if (sprite) Apply(image->rectTransform(), sprite->rect.width, sprite->rect.height, sprite.get());
}

void SpriteNormalizer::TextureNormalize(const std::shared_ptr<engine::Texture>& texture) {
    engine::RawImage* raw = RawImage.Get();
    if (raw == nullptr || !texture) return;
    raw->SetTexture(texture);
    // Passing no sprite means that `rect` mode sets the size alone and keeps the raw image's
    // position.
    Apply(raw->rectTransform(), static_cast<float>(texture->width()), static_cast<float>(texture->height()), nullptr);
}

void SpriteNormalizer::SetTexture(const std::shared_ptr<engine::Texture>& texture) {
    SetShown(Image.Get(), false);
    engine::RawImage* raw = RawImage.Get();
    if (raw == nullptr) return;
    raw->SetTexture(texture);
    SetShown(raw, texture != nullptr);
}

void SpriteNormalizer::Hide() {
    SetShown(Image.Get(), false);
    SetShown(RawImage.Get(), false);
}

// Takes the pictures off both targets without hiding them or changing their sizes.
void SpriteNormalizer::DestroyTextures() {
    if (engine::Image* image = Image.Get()) image->SetSprite(nullptr);
    if (engine::RawImage* raw = RawImage.Get()) raw->SetTexture(nullptr);
}

}  // namespace zavik
