#pragma once
// The canvas components of one scene object (graphics, canvas group, mask, layout group, size
// fitter), found once and remembered until the object's component list changes, so the per-frame
// passes (layout, drawing, pointer hits) need no type search per object per frame.
// Enabled flags are not cached: callers check them.

#include <cstdint>

namespace engine {

class GameObject;
class Graphic;
class CanvasGroup;
class Mask;
class LayoutGroup;
class ContentSizeFitter;

struct UiParts {
    Graphic* graphics[4] = {};
    int graphicCount = 0;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

const UiParts& UiPartsOf(const GameObject* object);
// Forgets everything (the cache also drops itself now and then).
void ClearUiPartsCache();

}  // namespace engine
