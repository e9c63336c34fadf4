// Fades a list row out as it passes under a header line: fully visible below the line, fading
// over one row height above it, invisible beyond.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace zavik {

class ListItemAlpha : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::RectTransform> TopLine;
    engine::Ref<engine::RectTransform> ThisRect;

    void Update() override;
};

}  // namespace zavik
