#pragma once
// The orthographic camera of the world (the card table): it looks along +z from its position,
// shows orthographicSize world units above and below its centre and as many across as the
// screen's aspect gives, and converts between screen pixels (origin bottom-left) and world points.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    Camera() = default;

    float orthographicSize = 667;  // half-height in world units
    Color backgroundColor{0.05f, 0.09f, 0.07f, 1};
    int depth = 0;

    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;
    // z of the result is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The screen point's z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // The first enabled camera (the table's), or null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

// An axis-aligned (in its object's space) box that takes presses for its object's
// IColliderPointerHandler components.
class BoxCollider2D : public Behaviour {
public:
    BoxCollider2D() = default;
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<BoxCollider2D*>& All();
};

}  // namespace engine
