#pragma once
// Alpha, interactability and raycast blocking for a whole subtree of the canvas. Groups multiply
// down the hierarchy unless a group ignores its parents.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }

    // Combined values for an object: product of alphas, and whether every group up the chain
    // (until one that ignores its parents) lets it be interactive or hit.
    static float AlphaFor(const GameObject* object);
    static bool InteractableFor(const GameObject* object);
    static bool BlocksRaycastsFor(const GameObject* object);
};

// Clips the drawing of its subtree, and the pointer hits on it, to its own rectangle. The
// rectangle's screen bounding box is used, so a rotated mask clips to its bounds.
class Mask : public Behaviour {
public:
    Mask() = default;
    bool showMaskGraphic = true;
};

}  // namespace engine
