/*
 * Turns world objects into textured screen quads and keeps the list of the enabled ones. Enabling
 * a renderer puts it in a shared registry under a fresh serial, disabling takes it out. The mesh
 * builders work out corners around the object's position, pass them through the camera with
 * ToScreen and append them in the order AddQuad expects. Particles live relative to their burst:
 * Update moves and retires them, BuildMesh only reads them.
 */
#include "engine/render/WorldRenderers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {
// Holds plain pointers without owning them, so a renderer has to leave through OnDisable before it
// is destroyed.
std::vector<WorldRenderer*>& Registry() {
    static std::vector<WorldRenderer*> v;
    return v;
}
int g_serial = 0;
}  // namespace

void WorldRenderer::OnEnable() {
    // Renewed on every enable, so a renderer switched off and on again counts as the latest.
    _serial = ++g_serial;
    auto& v = Registry();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void WorldRenderer::OnDisable() {
    std::erase(Registry(), this);
}
// The live list in order of entry, not of drawing; enabling or disabling a renderer while walking
// it invalidates the iterators.
const std::vector<WorldRenderer*>& WorldRenderer::All() {
    return Registry();
}

// The camera's y counts from the bottom: with a height of 1080, y 1000 becomes 80.
Vec2 WorldRenderer::ToScreen(const Camera& camera, Vec3 world, float screenHeight) {
    Vec3 s = camera.WorldToScreenPoint(world);
    return Vec2(s.x, screenHeight - s.y);
}

bool SpriteRenderer::BuildMesh(UiMesh& mesh, const Camera& cam, float sh) {
    if (!sprite || color.a <= 0.001f) return false;
    const Sprite& s = *sprite;
    float w = s.rect.width / s.pixelsPerUnit, h = s.rect.height / s.pixelsPerUnit;
    // Puts the pivot at the local origin: 200 pixels at 100 per unit with pivot 0.5 span -1 to 1.
    float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h, x1 = x0 + w, y1 = y0 + h;
    Transform::Affine m = transform()->LocalToWorld();
    float z = transform()->position().z;
    auto P = [&](float x, float y) {
        Vec3 p = m.Apply(Vec3(x, y, 0));
        return ToScreen(cam, Vec3(p.x, p.y, z), sh);
    };
    float u0 = s.UMin(), u1 = s.UMax(), vt = s.VTop(), vb = s.VBottom();
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite stays in
    // place around an off-centre pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vt, vb);
    Vec2 p[4] = {P(x0, y0), P(x0, y1), P(x1, y1), P(x1, y0)};
    Vec2 uv[4] = {Vec2(u0, vb), Vec2(u0, vt), Vec2(u1, vt), Vec2(u1, vb)};
    mesh.texture = s.texture.get();
    mesh.AddQuad(p, uv, color);
    return true;
}

// Must keep the sign rule by which BuildMesh picks the material. Half turns about both axes cancel
// out: -1 times -1 shows the face again.
bool CardMesh::ShowsFace() const {
    Vec3 r = transform()->rotation();
    return std::cos(r.y * Mathf::Deg2Rad) * std::cos(r.x * Mathf::Deg2Rad) >= 0;
}

bool CardMesh::BuildMesh(UiMesh& mesh, const Camera& cam, float sh) {
    Vec3 r = transform()->rotation();
    float sx = std::cos(r.y * Mathf::Deg2Rad);
    float sy = std::cos(r.x * Mathf::Deg2Rad);
    const Material& mat = materials[sx * sy >= 0 ? 1 : 0];
    // Nearly edge-on, the card would shrink to a line, so it is left out.
    if (mat.color.a <= 0.001f || std::fabs(sx) < 0.001f || std::fabs(sy) < 0.001f) return false;
    float hw = size.x * 0.5f * std::fabs(sx), hh = size.y * 0.5f * std::fabs(sy);
    Transform::Affine m = transform()->LocalToWorld();
    float z = transform()->position().z;
    auto P = [&](float x, float y) {
        Vec3 p = m.Apply(Vec3(x, y, 0));
        return ToScreen(cam, Vec3(p.x, p.y, z), sh);
    };
    float u0 = mat.mainTextureOffset.x, u1 = u0 + mat.mainTextureScale.x;
    // Material offsets count v from the bottom, vertices from the top: offset 0 with scale 1 gives
    // vb 1 and vt 0.
    float vb = 1 - mat.mainTextureOffset.y, vt = 1 - (mat.mainTextureOffset.y + mat.mainTextureScale.y);
    // Seen from behind, the picture is mirrored.
    if (sx < 0) std::swap(u0, u1);
    if (sy < 0) std::swap(vt, vb);
    Vec2 p[4] = {P(-hw, -hh), P(-hw, hh), P(hw, hh), P(hw, -hh)};
    Vec2 uv[4] = {Vec2(u0, vb), Vec2(u0, vt), Vec2(u1, vt), Vec2(u1, vb)};
    mesh.texture = mat.mainTexture.get();
    mesh.AddQuad(p, uv, mat.color);
    return true;
}

void ParticleBurst::Emit(int count) {
    EmitAt(transform()->position(), count);
}

void ParticleBurst::EmitAt(Vec3 from, int count) {
    // Seeded at the first emission, so a seed set after construction still counts, but one changed
    // later does not.
    if (!_seeded) {
        _random.InitState(seed);
        _seeded = true;
    }
    const Vec3 origin = transform()->position();
    const Vec2 start(from.x - origin.x, from.y - origin.y);
    for (int i = 0; i < count; ++i) {
        float a = _random.Range(0.0f, 2 * Mathf::PI);
        float sp = _random.Range(speedMin, speedMax);
        _particles.push_back(Particle{start, Vec2(std::cos(a) * sp, std::sin(a) * sp), 0});
    }
}

int ParticleBurst::aliveCount() const {
    return static_cast<int>(_particles.size());
}

void ParticleBurst::Update() {
    float dt = Time().deltaTime();
    const Vec3 origin = transform()->position();
    // Worked out anew each update in the burst's own frame, since the burst may move.
    const Vec2 goal(target.x - origin.x, target.y - origin.y);
    for (auto& p : _particles) {
        p.age += dt;
        if (hasTarget) {
            // Steered towards the target: the velocity turns to a flight at targetSpeed straight at
            // it, so particles home in instead of circling.
            Vec2 toGoal = goal - p.pos;
            const float length = toGoal.Magnitude();
            if (length > 0.00001f) {
                const Vec2 wanted = toGoal * (targetSpeed / length);
                // The share is capped at 1 so that a long frame cannot overshoot the wanted
                // velocity; at steer 6 that happens from a sixth of a second.
                p.vel += (wanted - p.vel) * std::min(1.0f, targetSteer * dt);
            }
        } else {
            p.vel.y += gravity * dt;
            // Keeps 30% of the speed per second whatever the frame rate.
            p.vel *= std::pow(0.3f, dt);
        }
        const Vec2 from = p.pos;
        p.pos += p.vel * dt;
        if (hasTarget) {
            // The step's closest approach to the target: a fast particle cannot jump over it.
            const Vec2 step = p.pos - from;
            const float stepLength = step.SqrMagnitude();
            // Projects the target onto the step: from (0, 0) by (100, 0) with the goal at (50,
            // 10), t is 0.5 and the distance 10.
            float t = stepLength > 0 ? ((goal.x - from.x) * step.x + (goal.y - from.y) * step.y) / stepLength : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            const Vec2 nearest(from.x + step.x * t, from.y + step.y * t);
            if ((goal - nearest).Magnitude() <= targetRadius) p.age = lifetime;
        }
    }
    std::erase_if(_particles, [&](const Particle& p) { return p.age >= lifetime; });
}

bool ParticleBurst::BuildMesh(UiMesh& mesh, const Camera& cam, float sh) {
    if (_particles.empty()) return false;
    Vec3 origin = transform()->position();
    mesh.texture = texture.get();
    for (const auto& p : _particles) {
        float t = lifetime > 0 ? p.age / lifetime : 1;
        // Over its life a particle fades to nothing and shrinks to half its size.
        Color c = startColor.WithAlpha(startColor.a * (1 - t));
        float hs = size * 0.5f * (1 - 0.5f * t);
        Vec3 cpos(origin.x + p.pos.x, origin.y + p.pos.y, origin.z);
        Vec2 q[4] = {ToScreen(cam, cpos + Vec3(-hs, -hs, 0), sh), ToScreen(cam, cpos + Vec3(-hs, hs, 0), sh),
                     ToScreen(cam, cpos + Vec3(hs, hs, 0), sh), ToScreen(cam, cpos + Vec3(hs, -hs, 0), sh)};
        Vec2 uv[4] = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
        mesh.AddQuad(q, uv, c);
    }
    return true;
}

}  // namespace engine
