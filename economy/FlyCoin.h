// One flying currency sprite of a spawner's pool: from the source it swings sideways, grows, travels
// to the destination in 1.5 s and shrinks as it lands, turning through its rotation frames all the
// way, then hides. Short flights play faster (the time scale reads the distance).
//
// The object holding the FlyCoin is the travelling container; ContentRect, inside it, carries the
// sideways swing, and Image, inside that, shows the frames.
#pragma once

#include <memory>

#include "economy/FlyCoinArgs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class SpriteAtlas;
class Transform;
}  // namespace engine

namespace zavik {

class FlyCoin : public engine::Behaviour {
public:
    static const char* ClassName() { return "FlyCoin"; }
    static constexpr float kFlightTime = 1.5f;

    engine::Ref<engine::Image> Image;
    engine::Ref<engine::RectTransform> ContentRect;
    engine::Ref<engine::RectTransform> ContainerRect;
    std::shared_ptr<engine::SpriteAtlas> SpriteAtlas;

    // A hidden sprite of `currency` under `parent`: container, content and image, `size` units
    // square, with the currency's rotation atlas.
    static FlyCoin* Create(engine::Transform* parent, VirtualCurrency currency, float size = 96);

    void Launch(FlyCoinArgs args);
    bool IsPlaying() const;
    // Kills the flight, stops the frames and hides the image.
    void KillAnimations();

    // The flight's playback speed for an anchored distance between source and destination.
    static float FlightTimeScale(float anchoredDistance, float timeScale);
    // The unit vector across a flight along `direction` (x and y), which the swing follows.
    static engine::Vec2 SideVector(engine::Vec2 direction);

    // Easings over cubic Bezier curves from (0, 0) to (1, 1), each built on first use; the value at
    // time / duration. The flight itself uses the standard eases.
    static float CustomEase1(float time, float duration, float overshoot, float period);
    static float CustomEase2(float time, float duration, float overshoot, float period);
    static float CustomEase3(float time, float duration, float overshoot, float period);
    static float CustomEase4(float time, float duration, float overshoot, float period);

    const FlyCoinArgs& Args() const { return _args; }
    int Frame() const { return _frame; }
    bool IsAnimatingFrames() const { return _animating; }

    void Update() override;
    void OnDisable() override;

private:
    void StartFrames();
    void StopFrames();
    void ShowFrame();

    engine::Sequence _sequence;
    FlyCoinArgs _args;
    bool _animating = false;
    int _frame = 0;
    int _framesWaited = 0;
};

}  // namespace zavik
