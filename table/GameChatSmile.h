// The smile that pops up over a seat when its player sends one: the picture grows out of the
// seat, swells for a while and is blown up and faded away, 2.5 s in all, always at normal speed.
// A new smile restarts it; a picture the atlas lacks shows nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tween.h"
#include "table/SeatParts.h"

namespace engine {
class Image;
class RectTransform;
class SpriteAtlas;
}  // namespace engine

namespace zavik {

class SpriteNormalizer;

class GameChatSmile : public engine::Behaviour, public IGameChatSmile {
public:
    static const char* ClassName() { return "GameChatSmile"; }
    static constexpr float kDuration = 2.5f;

    std::shared_ptr<engine::SpriteAtlas> Atlas;
    engine::Ref<SpriteNormalizer> Normalizer;
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::RectTransform> Rect;

    void ShowSmile(const std::string& codename) override;
    void Play();
    void KillAnimations() override;
    void SetDefaultState() override;

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildCurves();

    engine::Sequence _sequence;
    std::optional<engine::CubicBezier> CustomEase1, CustomEase2, CustomEase3;
};

}  // namespace zavik
