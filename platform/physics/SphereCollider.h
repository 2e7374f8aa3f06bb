#pragma once
// A sphere collider. Under non-uniform scale the radius follows the largest axis.

#include "platform/physics/Collider.h"

namespace velkor {

class SphereCollider final : public Collider {
   public:
    Vector3 center{};
    float radius = 0.5f;

    [[nodiscard]] physics::ShapeDesc LocalShape() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace velkor
