// Rectangle arrangers that poll their inputs on a timer while enabled:
// - DistributeEvenly spreads its items across the container's width with equal gaps (the gaps
//   become negative, and the items overlap evenly, when they are wider together than the
//   container); checked every 0.33 s;
// - IncSizeDependsOnText grows a container by the height its text has beyond a base height,
//   never below MinHeight; checked every 0.05 s;
// - ReduceSizeDependsOnOtherRect gives a container the width left beside another rectangle;
//   checked every 0.1 s.
// Each arranges once when enabled and again only when what it watches changed.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace zavik {

class DistributeEvenly : public engine::Behaviour {
public:
    static constexpr float kCheckPeriod = 0.33f;

    engine::Ref<engine::RectTransform> Container;
    std::vector<engine::Ref<engine::RectTransform>> Items;
    std::vector<float> ItemsWidths;

    void Distribute();
    void Check();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class IncSizeDependsOnText : public engine::Behaviour {
public:
    static constexpr float kCheckPeriod = 0.05f;

    float MinHeight = 434;
    float BaseTextHeight = 64;
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::RectTransform> TextRect;

    void Distribute();
    void Check();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _textRectHeight = -1;
};

class ReduceSizeDependsOnOtherRect : public engine::Behaviour {
public:
    static constexpr float kCheckPeriod = 0.1f;

    float MaxWidth = 459;
    float Space = 8;
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::RectTransform> OtherRect;

    void Distribute();
    void Check();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _otherRectWidth = -1;
};

}  // namespace zavik
