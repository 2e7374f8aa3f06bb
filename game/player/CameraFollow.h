#pragma once
// A camera rig that keeps the offset it has to its target when it first becomes active, easing
// towards it in every physics step by smoothing * the step's duration. Its rotation is left alone.
//
// With `bounds` set, the rig never goes where its picture would reach past the ground the map
// has: the box of the `bounds` collider (the arena's floor), widened on every side by
// `boundsMargin` (the surroundings built around it), with the ground at the box's top. The point the
// rig eases towards is moved, axis by axis, until the four corners of its view on that ground lie
// inside; a view wider than the ground on an axis is centred on it there. The picture's shape is
// the rig's field of view (its CameraRig's, else its Camera's) and the screen's aspect, so a resized
// window is kept inside too. A rig whose view reaches the horizon cannot be bounded this way and
// follows freely.

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Collider;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class CameraFollow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<CameraFollow>& t);

    velkor::Ref<velkor::Transform> target;
    float smoothing = 5.0f;                // easing rate per second
    velkor::Vector3 offset;                // own position minus the target's, taken when first active
    velkor::Ref<velkor::Collider> bounds;  // empty: no limit
    float boundsMargin = 0.0f;             // how far past `bounds` the view may reach

    // `eye` (where the rig would stand) moved as little as it takes for the view to stay on the
    // allowed ground; `eye` itself without bounds.
    [[nodiscard]] velkor::Vector3 KeptInside(velkor::Vector3 eye) const;
    // The vertical field of view the rig's picture has, in degrees.
    [[nodiscard]] float FieldOfView() const;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace VelkorProject
