/*
 * Keeps the parent and child links of scene objects and converts between local and world space.
 * World values are not cached: each query walks the parent chain, composing local matrices for
 * points and summing angles or multiplying scales for the rest. An object is listed either among
 * its parent's children or among its scene's roots, and SetParent moves it between those lists.
 * Local positions go through the virtual accessors, so a transform that derives its position takes
 * part in the same maths.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::~Transform() = default;

// The product applies the right-hand map first: (A * B).Apply(p) equals A.Apply(B.Apply(p)).
Transform::Affine Transform::Affine::operator*(const Affine& l) const {
    Affine r;
    r.a = a * l.a + c * l.b;
    r.b = b * l.a + d * l.b;
    r.c = a * l.c + c * l.d;
    r.d = b * l.c + d * l.d;
    r.tx = a * l.tx + c * l.ty + tx;
    r.ty = b * l.tx + d * l.ty + ty;
    r.sz = sz * l.sz;
    r.tz = sz * l.tz + tz;
    return r;
}

Transform::Affine Transform::Affine::Inverse() const {
    Affine r;
    const float det = a * d - b * c;
    // A map flattened by a zero scale has no inverse. The all-zero map sends every point to the
    // origin instead of dividing by zero.
    if (det == 0.0f || sz == 0.0f) return Affine{0, 0, 0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The translation is turned by the inverted a to d, so those four must be set first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = 1.0f / sz;
    r.tz = -tz / sz;
    return r;
}

Transform::Affine Transform::LocalMatrix() const {
    const float rad = _localEuler.z * Mathf::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec3 p = localPosition();
    Affine m;
    // Scale acts before rotation: with x scale 2 and a turn of 90 degrees, local (1, 0) lands 2
    // units up the parent's y axis.
    m.a = cs * _localScale.x;
    m.b = sn * _localScale.x;
    m.c = -sn * _localScale.y;
    m.d = cs * _localScale.y;
    m.tx = p.x;
    m.ty = p.y;
    m.sz = _localScale.z;
    m.tz = p.z;
    return m;
}

Transform::Affine Transform::LocalToWorld() const {
    Affine m = LocalMatrix();
    // Each ancestor goes on the left, so the nearest parent is applied first and the root last.
    for (const Transform* t = _parent; t; t = t->_parent) m = t->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    return _parent ? _parent->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

Vec3 Transform::rotation() const {
    Vec3 r = _localEuler;
    for (const Transform* t = _parent; t; t = t->_parent) r += t->_localEuler;
    return r;
}

void Transform::SetRotation(Vec3 euler) {
    // rotation() adds the ancestors' angles back, so taking away the parent's sum makes it return
    // the requested angles.
    _localEuler = _parent ? euler - _parent->rotation() : euler;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    // Scales multiply per axis with rotation left out, so under a turned and unevenly scaled
    // parent this differs from the true stretch.
    for (const Transform* t = _parent; t; t = t->_parent) s = Vec3::Scale(s, t->_localScale);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return LocalToWorld().Apply(local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return LocalToWorld().Inverse().Apply(world);
}
Vec3 Transform::TransformVector(Vec3 local) const {
    return LocalToWorld().ApplyVector(local);
}
Vec3 Transform::InverseTransformVector(Vec3 world) const {
    return LocalToWorld().Inverse().ApplyVector(world);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // Without a slash this takes the whole remaining path. At each level the first child of
        // that name wins, with no return to a later sibling of the same name if the rest of the
        // path fails.
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->_children)
            if (child->Name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves the starting transform and gives null.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::DetachFromParent() {
    GameObject* go = gameObject();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else if (go && go->scene()) {
        go->scene()->RemoveRoot(go);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    GameObject* go = gameObject();
    // This also refuses the transform itself as parent; either case would close a loop that the
    // parent walks could not leave.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make '" + go->Name() + "' a child of its own descendant '" + parent->Name() + "'.");
        return;
    }
    Vec3 worldPos, worldRot, worldScale;
    if (worldPositionStays) {
        // These depend on the old parent chain, so they are read before detaching.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    // Must come before the scene changes, because a root is removed from the list of the scene it
    // is still in.
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        Scene* scene = parent->gameObject()->scene();
        if (scene != go->scene()) go->SetSceneRecursive(scene);
    } else {
        go->scene()->AddRoot(go);
    }
    if (worldPositionStays) {
        const Vec3 parentRot = parent ? parent->rotation() : Vec3{};
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        _localEuler = worldRot - parentRot;
        // On an axis where the parent's scale is zero the world scale is stored unchanged;
        // otherwise world scale 2 under parent scale 4 becomes 0.5.
        auto div = [](float v, float by) { return by != 0.0f ? v / by : v; };
        _localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)};
        ParentChanged();
        // The new parent must already be linked, since a RectTransform turns this position into an
        // anchored one using its parent's rectangle.
        SetLocalPosition(parent ? parent->InverseTransformPoint(worldPos) : worldPos);
    } else {
        ParentChanged();
    }
    go->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
    } else if (gameObject() && gameObject()->scene()) {
        int i = 0;
        for (GameObject* r : gameObject()->scene()->GetRootGameObjects()) {
            if (r == gameObject()) return i;
            ++i;
        }
        // Zero also stands for an object found in no list, so it does not prove a first place.
        return 0;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts places after the item is taken out: moving the first of three to index 2
    // puts it last. Clamping lets SetAsLastSibling pass a huge index.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveTo(_parent->_children, this, index);
    } else if (gameObject() && gameObject()->scene()) {
        MoveTo(gameObject()->scene()->_roots, gameObject(), index);
    }
}

}  // namespace engine
