/*
 * Supplies the sphere's local collision shape, built afresh from the current fields with the
 * trigger flag, and its two reflected fields.
 */
#include "platform/physics/SphereCollider.h"

namespace velkor {

physics::ShapeDesc SphereCollider::LocalShape() const {
    physics::ShapeDesc d = physics::ShapeDesc::Sphere(center, radius);
    d.isTrigger = isTrigger;
    return d;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace velkor
