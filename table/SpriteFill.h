// A radial fill shown by a world sprite: the renderer shows the frame of a ring atlas nearest the
// fill amount (frame i of n showing i / (n - 1) of the ring). The table's transfer-place timer
// uses it, since world sprites have no fill of their own.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteAtlas;
class SpriteRenderer;
}  // namespace engine

namespace zavik {

class SpriteFill : public engine::Behaviour {
public:
    static const char* ClassName() { return "SpriteFill"; }

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float fill);
    engine::Color color() const;
    void SetColor(engine::Color color);

    engine::Ref<engine::SpriteRenderer> Renderer;
    std::shared_ptr<engine::SpriteAtlas> Frames;

private:
    void ShowFrame();

    float _fillAmount = 1;
};

}  // namespace zavik
