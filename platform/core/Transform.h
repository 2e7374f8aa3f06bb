/*
 * Declares the pose and hierarchy node of an object. The local position, rotation and scale are
 * the stored truth; world getters derive from them and the parent chain, and world setters write
 * back into them. Parent and child links are plain pointers that Runtime maintains as a friend, so
 * a change of parent has to go through SetParent.
 */
#pragma once
// Position, rotation and scale of an object, local to its parent, and its ordered children.

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor {

// Which axes a movement or turn refers to: those of the world, or those of the transform itself.
enum class Space { World, Self };

class Transform final : public Component {
   public:
    [[nodiscard]] bool CanBeDisabled() const override { return false; }
    [[nodiscard]] const TypeInfo* GetTypeInfo() const override;

    // Local pose.
    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) { localPosition_ = p; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    // Normalizes, because products of rotations drift away from unit length and the world getters
    // multiply these values up the chain.
    void set_localRotation(Quaternion q) { localRotation_ = q.normalized(); }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) { localScale_ = s; }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    // World pose.
    [[nodiscard]] Vector3 position() const;
    void set_position(Vector3 p);
    [[nodiscard]] Quaternion rotation() const;
    void set_rotation(Quaternion q);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    [[nodiscard]] Vector3 lossyScale() const;
    // The two setters do not affect each other: the position is converted with the parent's pose,
    // not with this object's rotation.
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        set_position(p);
        set_rotation(q);
    }

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    // The rotation is worked out from the direction alone, so an earlier roll about the forward
    // axis is lost.
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    // Rebuilt and inverted on each call. Fetch it once when many points are to be converted.
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 p) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 p) const;
    // Applies rotation alone, so the length of the vector is kept. Use TransformPoint where
    // position and scale should count.
    [[nodiscard]] Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
        if (target) LookAt(target->position(), worldUp);
    }
    // LookAt for scripts and calls by name (one argument: the object to face, on the level).
    void FaceTowards(Transform* target) {
        if (!target) return;
        Vector3 p = target->position();
        // Aims at the target's x and z but at this object's own height, so it turns without
        // tilting: from height 1, a target at (4, 9, 2) is faced as (4, 1, 2).
        p.y = position().y;
        LookAt(p);
    }

    // Hierarchy.
    [[nodiscard]] Transform* parent() const { return parent_; }
    // Re-parents; keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    [[nodiscard]] Transform* root() const;
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    // Refers to the live list. Code that re-parents or reorders children while looping must walk a
    // copy, as DetachChildren does.
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name or by a relative path such as "Model/Bow".
    [[nodiscard]] Transform* Find(std::string_view nameOrPath) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Relies on SetSiblingIndex clamping a large index to the end of the list.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    [[nodiscard]] bool IsChildOf(const Transform* other) const;
    void DetachChildren();

   private:
    friend class Runtime;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    // Null for a root object. This pointer and the parent's children_ describe the same link from
    // both ends and must change together.
    Transform* parent_ = nullptr;
    // In sibling order, which GetChild, GetSiblingIndex and Find depend on.
    std::vector<Transform*> children_;
};

}  // namespace velkor
