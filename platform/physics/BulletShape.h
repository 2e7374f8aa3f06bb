#pragma once
// One collider's Bullet geometry, built for the body's current scale. Internal to platform/physics.
//
// The scale is baked into the dimensions of boxes, spheres and capsules. A mesh keeps one bounding
// volume tree built from its unscaled triangles (the costly part) and is wrapped in a scaled view, so a
// change of scale only swaps the thin wrapper.

#include <memory>
#include <string>

#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;
class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace velkor::physics::detail {

// A box in the body's local axes (after scale), relative to the body origin.
struct LocalBox {
    Vector3 center{};
    Vector3 halfExtents{};
};

class BulletShape {
   public:
    BulletShape();
    ~BulletShape();
    BulletShape(BulletShape&&) noexcept;
    BulletShape& operator=(BulletShape&&) noexcept;

    // Builds the geometry; on bad data leaves no geometry and returns the reason (empty on success).
    std::string Build(const ShapeDesc& desc, Vector3 scale);
    void Reset();

    // Null when the shape could not be built.
    [[nodiscard]] btCollisionShape* Get() const { return shape_; }
    // Where the shape's origin sits in the body frame, after scale.
    [[nodiscard]] Vector3 Offset() const { return offset_; }
    // Bounds of the geometry in the body frame, after scale.
    [[nodiscard]] const LocalBox& Bounds() const { return bounds_; }
    [[nodiscard]] Vector3 BuiltScale() const { return scale_; }

   private:
    std::unique_ptr<btCollisionShape> owned_;  // primitive, or the scaled view of bvh_
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    std::unique_ptr<btBvhTriangleMeshShape> bvh_;
    std::shared_ptr<const TriangleMesh> bvhMesh_;  // what bvh_ was built from (kept alive: Bullet reads it)
    Vector3 meshMin_{}, meshMax_{};                // unscaled bounds of bvhMesh_
    btCollisionShape* shape_ = nullptr;
    Vector3 offset_{};
    Vector3 scale_{1, 1, 1};
    LocalBox bounds_;
};

}  // namespace velkor::physics::detail
