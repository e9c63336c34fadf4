#pragma once
// Position, rotation and scale of a scene object, and the object hierarchy (parent and ordered
// children). The world transform is a 2D affine map in x/y (rotation about z composes down the
// hierarchy) with an independent z; the x and y Euler angles are stored and summed but do not
// turn points. That covers a flat card table and a canvas UI.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // --- hierarchy ---
    Transform* Parent() const { return _parent; }
    // Makes this a child of `parent` (null: a root of its scene), placed last among its siblings.
    // With worldPositionStays the world position, rotation and scale are kept. A parent inside
    // this transform's own subtree is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // The direct child of that name; "a/b" descends.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // --- local values ---
    virtual Vec3 localPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vec3 p) { _localPosition = p; }
    Vec3 localRotation() const { return _localEuler; }  // Euler degrees
    void SetLocalRotation(Vec3 euler) { _localEuler = euler; }
    Vec3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 euler) { _localEuler = euler; }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    // --- world values ---
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 rotation() const;  // Euler degrees, summed down the hierarchy
    void SetRotation(Vec3 euler);
    Vec3 eulerAngles() const { return rotation(); }
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;
    void Translate(Vec3 delta) { SetLocalPosition(localPosition() + delta); }

    // The local-to-world map: x' = a x + c y + tx, y' = b x + d y + ty, z' = sz z + tz.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
        Affine operator*(const Affine& local) const;
        Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
        Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
        Affine Inverse() const;
    };
    Affine LocalToWorld() const;
    Affine LocalMatrix() const;

protected:
    // The parent changed (reparenting), for transforms that depend on their parent's size.
    virtual void ParentChanged() {}

    Vec3 _localPosition{};
    Vec3 _localEuler{};
    Vec3 _localScale{1, 1, 1};

private:
    friend class GameObject;
    void DetachFromParent();

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
