#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis.

#include "platform/physics/Collider.h"

namespace velkor {

class CapsuleCollider final : public Collider {
   public:
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;  // full length including both caps; never less than 2 * radius
    int direction = 1;    // local axis: 0 = x, 1 = y, 2 = z

    [[nodiscard]] physics::ShapeDesc LocalShape() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace velkor
