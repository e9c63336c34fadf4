// The flash of one map point: a run of frames, each held for two rendered frames, the last one
// kept (PlayShow); or a tweened fade and scale in and out (PlayShow2). A point switched off in
// the middle of a run ends it on its last frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace zavik {

class GeoPointAnimation : public engine::Behaviour {
public:
    static constexpr int kFramesPerSprite = 2;

    engine::Ref<engine::Image> PointImage;
    engine::Ref<engine::RectTransform> PointRect;
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;
    float TimeScale = 1;

    void PlayShow();
    void PlayShow2();

    int CurrentIndex() const { return _currentIndex; }
    bool IsRunning() const { return _running; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowFrame(int index);

    int _currentIndex = -1;
    bool _running = false;
    int _held = 0;
    engine::Sequence _sequence;
};

}  // namespace zavik
