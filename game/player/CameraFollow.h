#pragma once
// A camera rig that keeps the offset it has to its target when it first becomes active, easing
// towards it in every physics step by smoothing * the step's duration. Its rotation is left alone.

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Transform;
}

namespace VelkorProject {

class CameraFollow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<CameraFollow>& t);

    velkor::Ref<velkor::Transform> target;
    float smoothing = 5.0f;  // easing rate per second
    velkor::Vector3 offset;  // own position minus the target's, taken when first active

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace VelkorProject
