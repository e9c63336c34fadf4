// The full-width clip that announces a reward: a light beam and a spinning star cross the screen
// over a darkening veil, the enlarged badge fades in between two sliding halves and then flies
// into the seat's badge. It lasts 1.08 clip units of DurationScale seconds (2.16 s by default);
// at its end the flying badge hides and the completion action runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "table/TableViews.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SpriteAtlas;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class RewardTweenClip : public engine::Behaviour {
public:
    static const char* ClassName() { return "RewardTweenClip"; }
    // Clip units: the whole clip and the moment the badge starts its flight.
    static constexpr float kLength = 1.08f;
    static constexpr float kFlightStart = 0.83f;

    // Builds a clip object under `parent` (stretched over it), drawn by our art, inactive parts
    // hidden until Play.
    static RewardTweenClip* Build(engine::Transform* parent);

    void PrepareRating(const RewardArgs& args, engine::Vec3 destinationPosition, engine::Vec3 destinationScale,
                       std::function<void()> completeCallback, engine::RectTransform* DestRect);
    void PrepareMoney(const RewardArgs& args, engine::Vec3 destinationPosition, engine::Vec3 destinationScale,
                      std::function<void()> completeCallback, engine::RectTransform* DestRect);
    void Play();
    // Kills the sequence and hides the flying badge.
    void SetDefaultState();

    bool IsPlaying() const { return _sequence.IsActive(); }
    const RewardArgs& Record() const { return _record; }

    engine::Ref<engine::RectTransform> ContainerRect;
    engine::Ref<engine::RectTransform> Laser;
    engine::Ref<engine::RectTransform> Star;
    engine::Ref<engine::RectTransform> Part1;
    engine::Ref<engine::RectTransform> Part2;
    engine::Ref<engine::RectTransform> BackgroundPart1;
    engine::Ref<engine::RectTransform> BackgroundPart2;
    engine::Ref<engine::CanvasGroup> ContentGroup;
    engine::Ref<engine::Image> Blackout;
    float DurationScale = 2;
    std::shared_ptr<engine::Sprite> StarIcon;
    std::shared_ptr<engine::SpriteAtlas> BoostersAtlas;
    std::vector<engine::Ref<engine::Image>> Icons;
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> Background1;
    engine::Ref<engine::Image> Background2;
    std::shared_ptr<engine::Sprite> RatingSprite;
    std::shared_ptr<engine::Sprite> PositiveValue;
    std::shared_ptr<engine::Sprite> PositiveRatingValue;
    std::shared_ptr<engine::Sprite> NegativeValue;
    engine::Ref<engine::RectTransform> ContentRect;
    engine::Color MoneyColor{220 / 255.f, 181 / 255.f, 91 / 255.f, 1};
    engine::Color RatingWinColor{89 / 255.f, 62 / 255.f, 0, 1};
    engine::Color RatingLooseColor{219 / 255.f, 0, 0, 1};
    engine::Ref<engine::Image> ProtectorImage;

protected:
    void OnDestroy() override;

private:
    void Prepare(const RewardArgs& args, engine::Vec3 destinationPosition, engine::Vec3 destinationScale,
                 std::function<void()> completeCallback);
    void SetContentWidth(float width, float valueX, float valueY);
    void SetBeam();
    void Finish();

    engine::Sequence _sequence;
    RewardArgs _record;
    engine::Vec3 _destinationPosition{};
    engine::Vec3 _destinationScale{1, 1, 1};
    std::function<void()> _completeCallback;
};

}  // namespace zavik
