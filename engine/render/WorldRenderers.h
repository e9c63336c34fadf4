#pragma once
// What the world camera draws: sprites, two-sided card meshes, particle bursts. Each is ordered
// by sortingOrder, then far to near (larger z first), then by the order it was enabled.
// The bend deformer of cards in hand is a flat stand-in (see BendDeformer).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiMesh.h"
#include "engine/time/Random.h"

namespace engine {

class Camera;
class Texture;
struct Sprite;

class WorldRenderer : public Behaviour {
public:
    int sortingOrder = 0;
    // Appends the screen mesh (pixels, y down). False when nothing is drawn.
    virtual bool BuildMesh(UiMesh& mesh, const Camera& camera, float screenHeight) = 0;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<WorldRenderer*>& All();
    int enableSerial() const { return _serial; }

protected:
    WorldRenderer() = default;
    // World point through the camera to a screen point, y down.
    static Vec2 ToScreen(const Camera& camera, Vec3 world, float screenHeight);

private:
    int _serial = 0;
};

class SpriteRenderer : public WorldRenderer {
public:
    SpriteRenderer() = default;
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    bool BuildMesh(UiMesh& mesh, const Camera& camera, float screenHeight) override;
};

// A texture with the part of it to show: offset and scale in texture fractions, v from the bottom.
struct Material {
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    Color color = Color::white();
};

// A thin card body with the back on material 0 and the face on material 1. Turning it about its
// y axis squashes it by the cosine of the angle; past 90 degrees the back shows.
class CardMesh : public WorldRenderer {
public:
    CardMesh() = default;
    Vec2 size{180, 265};
    Material materials[2];
    bool BuildMesh(UiMesh& mesh, const Camera& camera, float screenHeight) override;
    // Which side faces the camera at the current rotation.
    bool ShowsFace() const;
};

// The bend of a card in hand. A flat stand-in: the card code sets and reads these values (and the
// enabled flag), the card itself is drawn flat. The angle is in degrees; the pivot is where the
// bend axis passes and how it is turned in the card's plane; the region limits, when on, bound
// the bent part along that axis.
class BendDeformer : public Behaviour {
public:
    BendDeformer() = default;
    float angle = 0;
    Vec3 pivotPosition{};
    Vec3 pivotRotation{};
    bool limitsEnabled = false;
    float lowerLimit = 0;
    float upperLimit = 0;
};

// A one-shot burst of small quads flying out, slowing, falling and fading over their lifetime.
class ParticleBurst : public WorldRenderer {
public:
    ParticleBurst() = default;
    std::shared_ptr<Texture> texture;  // null: flat squares
    Color startColor = Color::white();
    float lifetime = 0.8f;
    float speedMin = 200, speedMax = 500;
    float size = 16;
    float gravity = -600;
    uint64_t seed = 1;
    // With a target, particles turn towards it (targetSteer: the share of the turn per second)
    // and fly at targetSpeed world units per second, ending once they come within targetRadius.
    bool hasTarget = false;
    Vec3 target{};
    float targetSpeed = 1800;
    float targetSteer = 6;
    float targetRadius = 24;

    void Emit(int count);
    // Emits from `from`, a world position (the burst's own position when not given).
    void EmitAt(Vec3 from, int count);
    int aliveCount() const;
    void Update() override;
    bool BuildMesh(UiMesh& mesh, const Camera& camera, float screenHeight) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0;
    };
    std::vector<Particle> _particles;
    Random _random{1};
    bool _seeded = false;
};

}  // namespace engine
