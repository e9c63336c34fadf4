// A balloon at a seat that shows a smile's picture with the phrase balloon's transient timing: it
// grows in, stays three seconds, fades and hides itself at six seconds. It always runs at normal
// speed. (The table chat shows smiles with the pop-up GameChatSmile; a seat holds one of these
// as well.)
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SpriteAtlas;
}  // namespace engine

namespace zavik {

class BalloonSmileAnimator : public engine::Behaviour {
public:
    static const char* ClassName() { return "BalloonSmileAnimator"; }

    engine::Ref<engine::RectTransform> BalloonsRect;
    engine::Ref<engine::CanvasGroup> AlphaGroup;
    engine::Ref<engine::Image> Smile;
    engine::Ref<engine::GameObject> Container;
    float StartRectWidth = 55;
    float StartRectHeight = 55;
    float EndRectWidth = 90;
    float EndRectHeight = 90;
    std::shared_ptr<engine::SpriteAtlas> SmilesAtlas;

    void Show(const std::string& codename);
    void SetDefaultState();

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
