// A glow on a world sprite (table slots, card shadows) that fades towards MaxAplha while active
// and back to 0 otherwise, at Speed per second; the renderer is switched off once it has faded out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace zavik {

class SpriteHighlight : public engine::Behaviour {
public:
    static const char* ClassName() { return "SpriteHighlight"; }

    void SetActive(bool active);
    void SetDefaultState();

    engine::Ref<engine::SpriteRenderer> Sprite;
    bool IsActive = false;
    float MaxAplha = 0.4f;
    float Speed = 3;

protected:
    void Update() override;

private:
    float _highlightAlpha = 0;
    float _lastHighlightAlpha = 0;
};

}  // namespace zavik
