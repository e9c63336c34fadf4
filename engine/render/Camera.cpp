/*
 * Converts between world points and screen pixels, and tests points against boxes. Enabled cameras
 * and colliders sit in two shared lists of plain pointers that own nothing, and leave them when
 * disabled. Camera::main and BoxCollider2D::All read those lists, so their answers follow the
 * order of enabling.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> v;
    return v;
}
std::vector<BoxCollider2D*>& Colliders() {
    static std::vector<BoxCollider2D*> v;
    return v;
}
}  // namespace

float Camera::pixelWidth() const {
    return static_cast<float>(Screen::width());
}
float Camera::pixelHeight() const {
    return static_cast<float>(Screen::height());
}
float Camera::aspect() const {
    return pixelHeight() > 0 ? pixelWidth() / pixelHeight() : 1;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = transform()->position();
    // Pixels per world unit: a screen 1334 pixels high with orthographicSize 667 gives 1, so a
    // point 100 units right of the camera lands 100 pixels right of the centre.
    float ppu = pixelHeight() / (2 * orthographicSize);
    return Vec3((world.x - c.x) * ppu + pixelWidth() * 0.5f, (world.y - c.y) * ppu + pixelHeight() * 0.5f,
                world.z - c.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 c = transform()->position();
    float upp = (2 * orthographicSize) / pixelHeight();
    return Vec3((screen.x - pixelWidth() * 0.5f) * upp + c.x, (screen.y - pixelHeight() * 0.5f) * upp + c.y,
                c.z + screen.z);
}

Camera* Camera::main() {
    auto& v = Cameras();
    // Disabling the front camera and enabling it again puts it last; depth plays no part.
    return v.empty() ? nullptr : v.front();
}

void Camera::OnEnable() {
    auto& v = Cameras();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void Camera::OnDisable() {
    std::erase(Cameras(), this);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 local = transform()->InverseTransformPoint(Vec3(world.x, world.y, transform()->position().z));
    // The edges count as inside: with size.x 2 and no offset, local.x from -1 to 1 hits.
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

void BoxCollider2D::OnEnable() {
    auto& v = Colliders();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void BoxCollider2D::OnDisable() {
    std::erase(Colliders(), this);
}
// This is the live list, so enabling or disabling a collider while walking it invalidates the
// iterators.
const std::vector<BoxCollider2D*>& BoxCollider2D::All() {
    return Colliders();
}

}  // namespace engine
