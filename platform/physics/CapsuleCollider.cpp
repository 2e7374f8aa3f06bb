/*
 * Packs the capsule's fields into a shape description and reflects them; nothing is checked here,
 * and BulletShape::Build rejects a direction outside 0 to 2.
 */
#include "platform/physics/CapsuleCollider.h"

namespace velkor {

physics::ShapeDesc CapsuleCollider::LocalShape() const {
    physics::ShapeDesc d = physics::ShapeDesc::Capsule(center, radius, height, direction);
    d.isTrigger = isTrigger;
    return d;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace velkor
