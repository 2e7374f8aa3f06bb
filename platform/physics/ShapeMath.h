#pragma once
// Geometry of collider shapes outside the world: moving a shape into an ancestor's frame, and the world
// bounds and closest points the Collider API answers from the transform's current pose. Internal to
// platform/physics.
//
// Poses follow the world's scale rules (PhysicsTypes.h): boxes and meshes scale per axis, a sphere takes
// the largest axis, a capsule its own axis for the length and the larger other axis for the radius.

#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsTypes.h"

namespace velkor {
class Transform;
}

namespace velkor::detail {

[[nodiscard]] physics::Pose WorldPose(const Transform& t);
[[nodiscard]] bool SamePose(const physics::Pose& a, const physics::Pose& b);
// Same geometry and trigger flag (the mesh compared by identity).
[[nodiscard]] bool SameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b);

// The pose of `t` in the frame of its ancestor `owner`, before owner's own scale: the local poses of t
// and of its parents below owner, composed. Identity when t is owner.
[[nodiscard]] physics::Pose ChainPose(const Transform& t, const Transform& owner);
[[nodiscard]] bool IsIdentity(const physics::Pose& p);

// A shape given in a descendant's frame, expressed in its ancestor's frame (`chain` from ChainPose).
// Exact for meshes and for boxes and capsules turned by multiples of 90 degrees; other turns give a box
// its rotated bounding box and a capsule the axis nearest its own.
[[nodiscard]] physics::ShapeDesc InAncestorFrame(const physics::ShapeDesc& local, const physics::Pose& chain);

[[nodiscard]] Bounds WorldBounds(const physics::ShapeDesc& shape, const physics::Pose& pose);
[[nodiscard]] Vector3 ClosestPointOnShape(const physics::ShapeDesc& shape, const physics::Pose& pose,
                                          Vector3 p);

}  // namespace velkor::detail
