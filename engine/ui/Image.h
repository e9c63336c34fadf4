#pragma once
// A canvas picture: a sprite (or plain colour when it has none) drawn simple, nine-sliced or
// filled (horizontal, vertical or radial 360 degrees), optionally keeping the sprite's aspect.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: Bottom, Right, Top, Left.
    enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;  // scales nine-slice borders

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v);

    // Sizes the rectangle to the sprite's pixel size (anchors kept).
    void SetNativeSize();

    bool BuildMesh(UiMesh& mesh, const UiDrawContext& context) override;
    float preferredWidth() override;
    float preferredHeight() override;

private:
    std::shared_ptr<Sprite> _sprite;
    float _fillAmount = 1;
};

// A canvas picture of a whole texture (or a part of it through uvRect).
class RawImage : public Graphic {
public:
    RawImage() = default;
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    Rect uvRect{0, 0, 1, 1};  // v measured from the bottom
    void SetNativeSize();
    bool BuildMesh(UiMesh& mesh, const UiDrawContext& context) override;

private:
    std::shared_ptr<Texture> _texture;
};

}  // namespace engine
