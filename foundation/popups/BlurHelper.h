// The backdrop behind popups and menus: a blurred backdrop where the device can afford it,
// else a plain dark one. The scene drives IterationValue, SizeValue and BlackoutValue (for
// example from an animation); each frame the helper passes what changed on to the blur or the
// blackout. It listens to the quality level while it exists and stops when destroyed.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/TranslucentImage.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace zavik {

class BlurHelper : public engine::Behaviour {
public:
    engine::Ref<engine::TranslucentImageSource> BlurSource;
    std::shared_ptr<engine::BlurConfig> BlurConfig;
    engine::Ref<engine::GameObject> BlurGO;
    engine::Ref<engine::Image> BlackoutImage;
    float IterationValue = 0;
    float IterationMax = 4.05f;
    float SizeValue = 0;
    float SizeMax = 5;
    float BlackoutValue = 0;
    float BlurAlphaMultiplier = 1;
    bool _blurEnabled = true;

    // The level is not used: the choice of blur or blackout is the scene's (_blurEnabled).
    void QualityChanged(int level);
    void EnableBlur();
    void DisableBlur();
    void SetDefaultBlurConfig();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::BlurConfig* Config() const;

    engine::Ref<engine::TranslucentImage> _blurImage;
    float _lastIterationValue = -100;
    float _lastSizeValue = -100;
    float _lastBlackoutValue = -100;
    float _lastBlurAlphaValue = -1;
    engine::Connection _qualityChanged;
};

}  // namespace zavik
